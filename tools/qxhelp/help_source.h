// Help source: the plain-text form of a help file, and the two directions between them.
//
// A source lists the topics in order, each one an "@topic N TITLE" line followed by its
// text lines, taken verbatim. Directives (lines that start with '@') spell out whatever a
// help file holds beyond its topics: text at an offset of its own, the unused bytes of a
// length list, and bytes that no topic points at. doc/readme-qxhelp.md describes it all.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"

namespace qxhelp {

struct SourceTopic {
  int number = 0;
  int line = 0;  // source line of the @topic directive
  std::string title;
  std::vector<std::string> lines;
  std::vector<int> line_numbers;  // source line of each text line
  bool has_offset = false;        // @at: text at this offset instead of after the last topic
  uint32_t offset = 0;
  int offset_line = 0;
  bool has_spare = false;  // @spare: the length list's unused bytes
  std::string spare;
  int spare_line = 0;
};

struct SourceData {  // @data: bytes at an offset that belong to no topic
  uint32_t offset = 0;
  std::string bytes;
  int line = 0;
};

struct HelpSource {
  uint8_t fill = 0;                 // @fill: the unused length-list bytes that no @spare names
  std::vector<SourceTopic> topics;  // in increasing topic number; missing numbers are empty
  std::vector<SourceData> data;
};

struct SourceError {
  int line = 0;  // 0 when the error concerns no single line
  std::string message;
};

// Reads a help source into its parts, checking every line against the layout's limits.
bool parse_help_source(std::string_view text, HelpSource* source, SourceError* error);

// Lays out a parsed source as a help file.
bool build_help_file(const HelpSource& source, std::string* file, SourceError* error);

// parse_help_source followed by build_help_file.
bool compile_help_source(std::string_view text, std::string* file, SourceError* error);

// Converts a UTF-8 help source to code page 437, the help file's character set, for
// compile_help_source: its help text (text lines and titles) by the rule of
// tool_io::SourceWriter, which notes each character it could not write as itself. A
// stand-in stays text where it stands. At the start of a source line it does not begin
// with '@', which would make the line a directive; at the start of a text line (of the
// source, or of a quoted line's text) it does not begin with '.', which starts a
// command line when the topics that qxdoc prints are formatted. A title's first
// stand-in does not begin with '@', which could make the title quoted. In a quoted
// value a stand-in holds no backslash and does not close the value as its last
// character. Comments and the words of other directives are left as they are: they
// are never written, and a directive that is not ASCII is in error anyway. A byte-order
// mark at the start is dropped. Fails only for text that is not UTF-8.
bool help_source_to_cp437(std::string_view text, std::string* cp437, tool_io::SourceWriter* writer,
                          tool_io::ConversionError* error);

// Writes the source that compiles back to exactly these bytes. Fails, with a message,
// for a file the layout does not allow (too short, a topic count out of range, a topic
// whose text runs past the end, an entry holding a NUL byte, ...).
bool decompile_help_file(std::string_view file, std::string* text, std::string* error);

}  // namespace qxhelp
