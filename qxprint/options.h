// The command line of qxprint.
#pragma once

#include <optional>
#include <string>

#include "code_page.h"
#include "units.h"

namespace qxprint {

enum class Format { pdf, ansi, text, html };
enum class When { auto_, always, never };

struct Options {
  std::string input = "-";
  std::string output;  // empty: standard output, format by the terminal
  std::optional<Format> format;
  std::string paper;  // empty: the system's default paper
  Units form_length = inches(11);
  std::optional<Units> left;
  Units top = 0;
  int cpi = 10;
  int lpi = 6;
  int pins = 24;
  bool auto_lf = false;
  std::string font = "DejaVu Sans Mono";
  int code_page = CodePage::printer_default;  // the printer's, one the converter knows
  When colour = When::auto_;
  bool strict = false;
  bool help = false;
  bool version = false;
};

// The name the command line's messages start with.
constexpr const char* program_name = "qxprint";

// Reads the arguments: options anywhere, "--" ends them, at most one input name. False
// on a wrong command line, after saying so on standard error with the "Try" line.
bool parse_options(int argc, char** argv, Options* options);

// A length: a number with an optional unit, in (the default), mm, cm or pt.
std::optional<Units> parse_length(const std::string& text);

// A paper size "WxH" in lengths (8.5x11, 210x297mm).
std::optional<std::pair<Units, Units>> parse_size(const std::string& text);

// The format a file name's extension asks for, if it names one.
std::optional<Format> format_of_name(const std::string& name);

}  // namespace qxprint
