// The outline loop: dot lines are printed as they are, every other line names a topic.
#include <cstring>
#include <string>

#include "console/status.h"
#include "docgen.h"
#include "help/help_file.h"
#include "keys/key_file.h"

namespace {

// An entry is text up to its first NUL.
void append_text(std::string& out, const std::string& entry) { out.append(entry.c_str()); }

// Prints topic n: the heading, its text lines and one empty line, in one write.
void print_topic(int16_t n) {
  static HelpTopic topic;
  read_help_topic(n, &topic);
  std::string out = std::to_string(n) + ": ";
  append_text(out, topic.entries[0]);
  if (n >= 1) {
    // The key bound to the command of the same number; "()" when there is none.
    out += " (";
    out += key_name_for_command(static_cast<uint16_t>(n));
    out += ')';
  }
  out += '\n';
  for (int i = 1; i < topic.entry_count && i < help_max_entries; ++i) {
    append_text(out, topic.entries[i]);
    out += '\n';
  }
  out += '\n';
  dos_stdout().write(out);
}

}  // namespace

void process_outline_line(char* line) {
  const size_t len = std::strlen(line);
  if (len > 0 && line[len - 1] == '\n') line[len - 1] = '\0';

  if (line[0] == '.') {
    std::string out(line + 1);
    out += '\n';
    dos_stdout().write(out);
    return;
  }

  const int32_t n = topic_number(line);
  if (n < 0 || n >= help_count) {
    message_pause("Help not available");
    return;
  }
  print_topic(static_cast<int16_t>(n));
}

void run_outline(DosTextInput& outline) {
  char line[outline_line_size];
  while (outline.read_line(line, outline_line_size) >= 0) process_outline_line(line);
}
