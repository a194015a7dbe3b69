// Headings numbered by level ('2.0.1.') and list entries ('3.').
#include "headings.h"

#include <charconv>
#include <string>

#include "commands.h"
#include "contents.h"
#include "int16.h"
#include "page.h"
#include "structure_events.h"

// Keeps one counter per heading level and one list counter, and turns them into numbered lines.
// heading_command counts up the given level, writes the counters of level 1 to that level each
// followed by a dot, zeroes the deeper levels and emits the line. The line also goes to the
// contents and to any structure listener. number_level_command sets a level's counter directly,
// and the list commands count entries and restart them.
std::array<int16_t, heading_levels> heading_counters{};
int16_t list_counter = 0;

namespace {

std::string built;  // the heading or list line being built

void append_number(std::string& text, int16_t value) {
  char digits[16];
  // One byte is kept free for the dot; 16 bytes hold any int16_t, such as "-32768".
  char* end = std::to_chars(digits, digits + sizeof digits - 1, value).ptr;
  *end++ = '.';
  text.append(digits, static_cast<size_t>(end - digits));
}

// Reads a level field; 0 when it is not a level from 1 to 10.
int read_level(std::string_view arg, size_t& pos) {
  int16_t level = read_number(arg, pos);
  return (level >= 1 && level <= heading_levels) ? level : 0;
}

}  // namespace

void reset_headings() {
  heading_counters.fill(0);
  list_counter = 0;
}

void heading_command(std::string_view arg) {
  size_t pos = 0;
  int level = read_level(arg, pos);
  if (level == 0) {
    report_bad_command();
    return;
  }
  auto last = static_cast<size_t>(level - 1);
  // The count wraps, so 32767 becomes -32768. With counters {2,0,0} and level 3 the number built
  // is "2.0.1.".
  heading_counters[last] = wrap16(heading_counters[last] + 1);
  built.clear();
  for (size_t i = 0; i <= last; ++i) append_number(built, heading_counters[i]);
  check_break();
  for (size_t i = last + 1; i < heading_levels; ++i) heading_counters[i] = 0;
  // Marks where the number ends, so the contents and the listener can split it from the title.
  const size_t number_length = built.size();
  built.append(arg.substr(pos));
  // A command line holds no line feed.
  emit_line(built);
  write_contents_entry(built, number_length, arg.substr(pos));
  if (structure_listener != nullptr) {
    structure_listener->numbered_line(level, built, number_length, arg.substr(pos));
  }
}

void number_level_command(std::string_view arg) {
  size_t pos = 0;
  int level = read_level(arg, pos);
  if (level == 0) {
    report_bad_command();
    return;
  }
  int16_t value = read_number(arg, pos);
  if (value < 0) {
    report_bad_command();
    return;
  }
  heading_counters[static_cast<size_t>(level - 1)] = value;
}

void list_entry_command(std::string_view arg) {
  list_counter = wrap16(list_counter + 1);
  check_break();
  built.clear();
  append_number(built, list_counter);
  const size_t number_length = built.size();
  built.append(arg);
  // A command line holds no line feed.
  emit_line(built);
  // Level 0 tells the listener that this is a list entry and not a heading.
  if (structure_listener != nullptr)
    structure_listener->numbered_line(0, built, number_length, arg);
}

void list_start_command(std::string_view) { list_counter = 0; }
