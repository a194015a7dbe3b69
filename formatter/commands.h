// Command lines: the command table, the field scanner, the number reader and the one
// error report every command uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The character that marks a command line when it stands in the first column.
constexpr char command_char = '.';

// How a command's argument text is cut from the line:
//   A: everything after the name, starting with the separator;
//   B: everything after the name and the one character that follows it.
enum class ArgForm { A, B };

using CommandHandler = void (*)(std::string_view arg);

struct Command {
  std::string_view name;
  ArgForm form;
  CommandHandler handler;
};

constexpr int command_count = 22;
extern const Command command_table[command_count];

// Skips spaces from `pos`, leaves `pos` at the first non-space character and returns
// the length of the field starting there (up to the next space, comma or end).
size_t next_field(std::string_view text, size_t& pos);

// Decimal digits from the start of `field` in 32-bit arithmetic; the low 16 bits as a
// signed number. No digits gives 0.
int16_t parse_number(std::string_view field);

// next_field and parse_number in one: reads the field at `pos` and moves past it.
int16_t read_number(std::string_view text, size_t& pos);

// Table position of the command named `name` (letters compared in upper case), or -1.
int find_command(std::string_view name);

// The argument text of a command whose name ends at `name_end`.
std::string_view command_argument(std::string_view line, size_t name_end, ArgForm form);

// "Unrecognized command: %s" with the whole command line, then a key wait.
void report_bad_command(std::string_view line);
// The same for the command line being dispatched right now.
void report_bad_command();

// Handles one command line (character 0 is the command character).
void dispatch_command(std::string_view line);
