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
#include <vector>

#include "code_page.h"
#include "keys/key_tables.h"

namespace qxkeys {

// How the names of a list are written. In UTF-8, the default, character keys 128 to 255
// are their characters and command 117 ends in the paragraph sign; in code page 437 the
// bytes stay as the tables hold them, and character keys 128 to 255 are "char 0xHH".
// Lists are read in either form; in UTF-8 a line must be UTF-8.
enum class TextForm { utf8, cp437 };

// The paragraph sign that ends command 117 in a list in UTF-8 (byte 0x14 of the tables).
constexpr std::string_view paragraph_sign_utf8 = "\xC2\xB6";

struct Bindings {
  ScanMap scan{};
  CharMap chars{};
};

struct ListError {
  int line = 0;
  int column = 0;  // 0 when the error concerns the whole line
  std::string message;
};

// The readable spelling of a key, and the key that a spelling names.
std::string scan_key_spelling(int scan);
std::string char_key_spelling(int code, TextForm form = TextForm::utf8);
struct Key {
  bool extended = false;  // true: a scan code; false: a character code
  int code = 0;
};
bool parse_key(std::string_view text, Key* key, TextForm form = TextForm::utf8);

// The spelling of a command: its name, or its number when it has none.
std::string command_spelling(uint16_t command, TextForm form = TextForm::utf8);
bool parse_command(std::string_view text, uint16_t* command);

// Reads a list into bindings; false with every line in error, in order. In UTF-8, the
// characters of the keys and commands of a line that code page 437 lacks are read as
// `writer` writes them in code page 437 (see tool_io::SourceWriter), so that an en dash
// is '-'; a stand-in that would hold '#' or '=' is '?'. The remark of a line and the
// paragraph sign stay as they are. `writer` notes what was not read as itself; none
// given, a writer of the call's own. A byte-order mark at the start is dropped.
bool parse_key_list(std::string_view text, Bindings* bindings, std::vector<ListError>* errors,
                    TextForm form = TextForm::utf8, tool_io::SourceWriter* writer = nullptr);
// Writes bindings as a list that parses back to the same bindings; each named command
// has its number in a remark.
std::string format_key_list(const Bindings& bindings, TextForm form = TextForm::utf8);
// Every named command, with its number and the keys that `bindings` give it.
std::string format_command_table(const Bindings& bindings, TextForm form = TextForm::utf8);

// The 778 bytes of a key binding file, and back. A short file replaces only the bytes it
// holds, over whatever `bindings` held; bytes past the two maps are ignored.
constexpr std::size_t key_file_size = 2 * (scan_code_count + char_code_count);
std::string key_file_bytes(const Bindings& bindings);
void apply_key_file_bytes(std::string_view bytes, Bindings* bindings);

}  // namespace qxkeys
