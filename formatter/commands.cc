// The command table and the parsing shared by all command handlers.
#include "commands.h"

#include <cstdint>
#include <string>

#include "contents.h"
#include "driver.h"
#include "fonts.h"
#include "headings.h"
#include "include.h"
#include "markup.h"
#include "messages.h"
#include "page_commands.h"
#include "running_lines.h"

// The position in the table is the command's number.
const Command command_table[command_count] = {
    {"hl", ArgForm::A, heading_command},
    {"le", ArgForm::A, list_entry_command},
    {"ls", ArgForm::A, list_start_command},
    {"lm", ArgForm::A, left_margin_command},
    {"ps", ArgForm::A, page_size_command},
    {"ti", ArgForm::B, title_command},
    {"fo", ArgForm::B, footer_command},
    {"nmlv", ArgForm::A, number_level_command},
    {"fm", ArgForm::A, format_margins_command},
    {"nmpg", ArgForm::A, number_page_command},
    {"enable", ArgForm::A, enable_command},
    {"pg", ArgForm::A, page_command},
    {"file", ArgForm::B, file_command},
    {"dump", ArgForm::B, dump_command},
    {"include", ArgForm::B, include_command},
    {"req", ArgForm::B, push_source},
    {"bold", ArgForm::B, bold_command},
    {"output", ArgForm::B, output_command},
    {"bs", ArgForm::B, bs_command},
    {"be", ArgForm::B, be_command},
    {"ul", ArgForm::B, ul_command},
    {"sp", ArgForm::A, spacing_command},
};

namespace {

// The command line whose handler is running. It is saved and restored around each handler, so a
// handler that dispatches another line leaves it as it was for the outer command.
std::string_view current_line;  // the command line being dispatched
std::string message;

// Only ASCII letters are changed; every other byte passes through as it is.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Example: text " 12,3" with pos 0 moves pos to 1 and returns 2. Neither the field nor the comma
// after it is consumed, so callers advance pos themselves.
size_t next_field(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  size_t end = pos;
  while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
  return end - pos;
}

int16_t parse_number(std::string_view field) {
  // Unsigned arithmetic, so a long run of digits wraps instead of overflowing.
  uint32_t value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    value = value * 10u + static_cast<uint32_t>(c - '0');
  }
  // Only the low 16 bits are kept: "70000" gives 70000 - 65536 = 4464.
  return static_cast<int16_t>(value);
}

int16_t read_number(std::string_view text, size_t& pos) {
  size_t len = next_field(text, pos);
  int16_t value = parse_number(text.substr(pos, len));
  pos += len;
  return value;
}

namespace {

// A name of at most eight characters as one number, letters in upper case; 0 for a
// name that is empty or longer (no command has one).
uint64_t name_key(std::string_view name) {
  // A key of 0 marks an empty slot in the index, and find_command treats it as unknown.
  if (name.empty() || name.size() > 8) return 0;
  uint64_t key = 0;
  for (size_t k = 0; k < name.size(); ++k) {
    // Byte k fills bits 8k to 8k+7, so "hl" and "HL" give the same key.
    key |= uint64_t{static_cast<uint8_t>(upper(name[k]))} << (8 * k);
  }
  return key;
}

// The table's names looked up by their number: a small open-addressed hash table,
// built from the command table once.
struct CommandIndex {
  // 64 slots for 22 commands always leaves an empty slot, which ends every probe.
  static constexpr size_t slots = 64;
  uint64_t keys[slots] = {};
  int8_t numbers[slots] = {};

  static size_t slot_of(uint64_t key) {
    // Multiplies, then keeps the top 6 bits (the shift by 58), giving a slot from 0 to 63.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 58);
  }

  CommandIndex() {
    for (int i = 0; i < command_count; ++i) {
      const uint64_t key = name_key(command_table[i].name);
      size_t slot = slot_of(key);
      while (keys[slot] != 0) slot = (slot + 1) % slots;
      keys[slot] = key;
      numbers[slot] = static_cast<int8_t>(i);
    }
  }
};

// It is defined after command_table in the same file, so the table is already set when this index
// is built.
const CommandIndex command_index;

}  // namespace

int find_command(std::string_view name) {
  const uint64_t key = name_key(name);
  if (key == 0) return -1;
  // The loop always ends, at the key's own slot or at the first empty slot on its probe path.
  for (size_t slot = CommandIndex::slot_of(key);; slot = (slot + 1) % CommandIndex::slots) {
    if (command_index.keys[slot] == key) return command_index.numbers[slot];
    if (command_index.keys[slot] == 0) return -1;
  }
}

// Example: for ".ti Hello" with name_end 3, form A gives " Hello" and form B gives "Hello".
std::string_view command_argument(std::string_view line, size_t name_end, ArgForm form) {
  if (form == ArgForm::A) return line.substr(name_end);
  if (name_end >= line.size()) return {};
  return line.substr(name_end + 1);
}

void report_bad_command(std::string_view line) {
  message.assign("Unrecognized command: ");
  message.append(line);
  show_error(message, true);
}

void report_bad_command() { report_bad_command(current_line); }

void dispatch_command(std::string_view line) {
  // Starts at 1 to skip the command character. The name ends at a space, a comma or the end of the
  // line.
  size_t pos = 1;
  size_t len = next_field(line, pos);
  int index = find_command(line.substr(pos, len));
  if (index < 0) {
    report_bad_command(line);
    return;
  }
  const Command& command = command_table[index];
  std::string_view saved = current_line;
  current_line = line;
  command.handler(command_argument(line, pos + len, command.form));
  current_line = saved;
}
