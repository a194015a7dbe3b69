// A UTF-8 help source in code page 437: the help text of each line converted, the rest
// of the line as it stands.
#include <string>
#include <string_view>

#include "help_source.h"
#include "source_text.h"

namespace qxhelp {
namespace {

using tool_io::Place;

// A text line written as it stands: its first character starts the line, where '@'
// makes a directive and '.' a command line.
constexpr Place verbatim_line{true, "@", "", ""};
// The text of a quoted line, after its @": it starts the help text line; a backslash
// starts an escape, and the last character must be the closing quote itself.
constexpr Place quoted_line{true, "", "\\", "\""};
// A title after "@topic N ": it starts the quoted form when it starts with @".
constexpr Place verbatim_title{false, "@", "", ""};
constexpr Place quoted_title{false, "", "\\", "\""};

struct LineText {
  std::size_t begin = std::string_view::npos;  // npos: the line holds no help text
  Place place;
};

// Where the help text of a source line starts, read as parse_help_source reads the line.
LineText text_of(std::string_view line) {
  if (!line.starts_with('@')) return {0, verbatim_line};
  if (line.starts_with("@@")) return {2, Place{}};
  if (is_quoted_value(line)) return {2, quoted_line};
  constexpr std::string_view topic = "@topic ";
  if (!line.starts_with(topic)) return {};  // a comment or another directive
  const std::size_t digits_end = line.find_first_not_of("0123456789", topic.size());
  if (digits_end == topic.size() || digits_end == std::string_view::npos ||
      line[digits_end] != ' ') {
    return {};  // no title, or no number (an error the parser reports)
  }
  const std::string_view title = line.substr(digits_end + 1);
  if (is_quoted_value(title)) return {digits_end + 3, quoted_title};
  return {digits_end + 1, verbatim_title};
}

// Characters of UTF-8 text: the bytes that do not continue a sequence.
int characters_in(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

bool help_source_to_cp437(std::string_view text, std::string* cp437, tool_io::SourceWriter* writer,
                          tool_io::ConversionError* error) {
  text = tool_io::without_byte_order_mark(text);
  if (!tool_io::check_utf8(text, error)) return false;
  cp437->clear();
  for (int line_number = 1; !text.empty(); ++line_number) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // The line as the parser takes it: a CR before its LF is no part of it.
    const bool crlf = end != std::string_view::npos && line.ends_with('\r');
    if (crlf) line.remove_suffix(1);
    const LineText help_text = text_of(line);
    const std::string_view before = line.substr(0, help_text.begin);
    cp437->append(before);
    if (help_text.begin < line.size()) {
      writer->write(line.substr(help_text.begin), line_number, characters_in(before) + 1,
                    help_text.place, cp437);
    }
    if (crlf) cp437->push_back('\r');
    if (end != std::string_view::npos) cp437->push_back('\n');
  }
  return true;
}

}  // namespace qxhelp
