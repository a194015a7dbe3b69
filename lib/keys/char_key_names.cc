// The names of the character keys, by character code.
#include <array>

#include "keys/key_tables.h"

namespace {

// One-byte names: a character key whose name is the code itself (33 to 126, and the
// codes 28 to 31 and 128 to 255, which have no other name).
constexpr std::array<std::array<char, 2>, char_code_count> one_byte_names = [] {
  std::array<std::array<char, 2>, char_code_count> t{};
  for (int code = 0; code < char_code_count; ++code) {
    t[code] = {static_cast<char>(code), '\0'};
  }
  return t;
}();

constexpr std::array<const char*, char_code_count> build_char_key_names() {
  std::array<const char*, char_code_count> t{};
  t[0] = "";
  // 1 to 26: Ctrl and a letter, except the keys with a name of their own.
  constexpr const char* ctrl_letters[26] = {"^A", "^B", "^C", "^D", "^E", "^F", "^G", "^H", "^I",
                                            "^J", "^K", "^L", "^M", "^N", "^O", "^P", "^Q", "^R",
                                            "^S", "^T", "^U", "^V", "^W", "^X", "^Y", "^Z"};
  for (int code = 1; code <= 26; ++code) t[code] = ctrl_letters[code - 1];
  t[8] = "Backspace";
  t[9] = "Tab";
  t[13] = "Return";
  t[27] = "Esc";
  for (int code = 28; code <= 31; ++code) t[code] = one_byte_names[code].data();
  t[32] = "Space";
  for (int code = 33; code <= 126; ++code) t[code] = one_byte_names[code].data();
  t[127] = "^Backspace";
  for (int code = 128; code <= 255; ++code) t[code] = one_byte_names[code].data();
  return t;
}

}  // namespace

const std::array<const char*, char_code_count> char_key_names = build_char_key_names();
