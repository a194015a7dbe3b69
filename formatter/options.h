// The formatter's command line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "structure_events.h"

// The most documents formatted at once (-j).
constexpr int max_jobs = 256;

struct FormatterOptions {
  bool batch = false;                    // --batch: never use the terminal
  bool safer = false;                    // --safer: names the document gives stay in its folder
  bool strict = false;                   // --strict: messages about the input make the status 4
  bool strict_all = false;               // --strict=all: transliterations count as messages too
  int code_page = 437;                   // --code-page: the printer's code page
  std::string language;                  // --lang: the language tag of an HTML page
  std::string encoding = "auto";         // --encoding: what the document's text is written in
  std::optional<std::string> directory;  // -C: the folder the run works in
  std::optional<std::string> output;     // -o: the file written instead of standard output
  const OtherFormat* format = nullptr;   // -T: what the run writes; null: the printer stream
  std::optional<std::string> document;   // the document's name, "-" for standard input
  // --outdir: the folder the outputs of several documents are written to, each named
  // after its document; `documents` are those named, `jobs` how many run at once (-j).
  std::optional<std::string> outdir;
  std::vector<std::string> documents;
  int jobs = 1;
};

// Reads the command line into `options`. Returns the exit status when the run ends here
// (--help and --version, shown; a wrong command line, said on standard error), nothing
// when the document is to be formatted.
// `formats`: the formats -T may name besides "printer".
std::optional<int> read_formatter_options(int argc, char** argv, FormatterOptions* options,
                                          std::span<const OtherFormat> formats = {});
