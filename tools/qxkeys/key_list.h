// Key binding lists: the readable text form of a key binding file.
//
// One binding a line, "KEY = COMMAND". Keys are spelled as the tables name them, with
// "Alt+", "Shift+" and "Shift+Tab" for the bytes that stand for Alt, Shift and the drawn
// back-tab arrow; keys without a printable name are "scan 0xHH" or "char 0xHH".
// Commands are spelled by name or by number. A list names every bound key; a key it
// does not name is bound to nothing (command 0). Lines whose first non-blank character
// is '#' are comments, and so is the rest of a binding line after a '#'.
#pragma once

#include <string>
#include <string_view>

#include "keys/key_tables.h"

namespace qxkeys {

struct Bindings {
  ScanMap scan{};
  CharMap chars{};
};

struct ListError {
  int line = 0;
  std::string message;
};

// The readable spelling of a key, and the key that a spelling names.
std::string scan_key_spelling(int scan);
std::string char_key_spelling(int code);
struct Key {
  bool extended = false;  // true: a scan code; false: a character code
  int code = 0;
};
bool parse_key(std::string_view text, Key* key);

// The spelling of a command: its name, or its number when it has none.
std::string command_spelling(uint16_t command);
bool parse_command(std::string_view text, uint16_t* command);

// Reads a list into bindings; stops at the first line in error.
bool parse_key_list(std::string_view text, Bindings* bindings, ListError* error);
// Writes bindings as a list that parses back to the same bindings.
std::string format_key_list(const Bindings& bindings);

// The 778 bytes of a key binding file, and back. A short file replaces only the bytes it
// holds, over whatever `bindings` held; bytes past the two maps are ignored.
std::string key_file_bytes(const Bindings& bindings);
void apply_key_file_bytes(std::string_view bytes, Bindings* bindings);

}  // namespace qxkeys
