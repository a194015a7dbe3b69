// Header and footer lines: an optional line number 0-9, then the text.
#include "running_lines.h"

#include <cstdint>

#include "commands.h"
#include "source_text.h"

namespace {
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void keep_marked(RunningLine& line, std::string_view text) {
  line.marked.clear();
  if (line_has_substitutions()) append_marked_source(text, &line.marked);
}
}  // namespace

void set_running_line(RunningLines& lines, std::string_view arg) {
  size_t pos = 0;
  size_t len = next_field(arg, pos);
  // A text that does not start with a digit is line 0, leading spaces included.
  if (len > 0 && !is_digit(arg[pos])) {
    lines[0].enabled = true;
    lines[0].text.assign(arg);
    keep_marked(lines[0], arg);
    return;
  }
  uint32_t value = 0;
  while (pos < arg.size() && is_digit(arg[pos])) {
    value = value * 10u + static_cast<uint32_t>(arg[pos] - '0');
    ++pos;
  }
  int16_t n = static_cast<int16_t>(value);
  if (n < 0 || n >= running_line_count) {
    report_bad_command();
    return;
  }
  RunningLine& line = lines[static_cast<size_t>(n)];
  if (pos >= arg.size()) {
    line.enabled = false;  // the text stays, unused
    return;
  }
  // Exactly one character after the digits separates the number from the text.
  line.enabled = true;
  line.text.assign(arg.substr(pos + 1));
  keep_marked(line, arg.substr(pos + 1));
}

void title_command(std::string_view arg) { set_running_line(header_lines, arg); }

void footer_command(std::string_view arg) { set_running_line(footer_lines, arg); }
