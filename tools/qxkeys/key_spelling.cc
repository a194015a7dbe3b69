// Key spellings: the table names made readable, and back.
#include <array>
#include <charconv>
#include <cstdio>

#include "code_page.h"
#include "key_list.h"

namespace qxkeys {

namespace {

std::string hex_byte(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code & 0xFF);
  return text;
}

// A number in decimal or, after 0x, in hexadecimal, the whole of `text`.
bool parse_number(std::string_view text, int* value) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value, base);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parse_numbered_key(std::string_view text, std::string_view prefix, int limit, int* code) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return parse_number(text, code) && *code >= 0 && *code < limit;
}

// The tables' key names in UTF-8, made once.
template <std::size_t count>
std::array<std::string, count> in_utf8(const std::array<const char*, count>& names) {
  std::array<std::string, count> converted;
  for (std::size_t i = 0; i < count; ++i) converted[i] = tool_io::cp437_to_utf8(names[i]);
  return converted;
}
const std::array<std::string, scan_code_count>& scan_names_utf8() {
  static const auto names = in_utf8(scan_key_names);
  return names;
}
const std::array<std::string, char_code_count>& char_names_utf8() {
  static const auto names = in_utf8(char_key_names);
  return names;
}

// The key whose table name, in `form`, is `text`.
bool parse_table_name(std::string_view text, TextForm form, Key* key) {
  for (int scan = 0; scan < scan_code_count; ++scan) {
    if (text == (form == TextForm::utf8 ? scan_names_utf8()[scan] : scan_key_names[scan])) {
      *key = {true, scan};
      return true;
    }
  }
  for (int c = 0; c < char_code_count; ++c) {
    if (text == (form == TextForm::utf8 ? char_names_utf8()[c] : char_key_names[c])) {
      *key = {false, c};
      return true;
    }
  }
  return false;
}

}  // namespace

std::string scan_key_spelling(int scan) {
  const std::string name = scan_key_names[scan];
  if (scan == back_tab_scan) return "Shift+Tab";
  if (name.empty()) return "scan " + hex_byte(scan);
  if (name[0] == alt_prefix) return "Alt+" + name.substr(1);
  if (name[0] == shift_prefix) return "Shift+" + name.substr(1);
  return name;
}

std::string char_key_spelling(int code, TextForm form) {
  // '#' would start a comment; codes without a printable name have none to show. In
  // UTF-8 the codes 128 to 255 are their characters, but for 255, a blank no one sees.
  const std::string name = char_key_names[code];
  const auto byte = static_cast<unsigned char>(name.empty() ? 0 : name[0]);
  const bool shown_in_utf8 = form == TextForm::utf8 && byte >= 128 && byte != 255;
  if (name.empty() || code == '#' ||
      (name.size() == 1 && (byte < 32 || byte >= 127) && !shown_in_utf8)) {
    return "char " + hex_byte(code);
  }
  return shown_in_utf8 ? char_names_utf8()[code] : name;
}

bool parse_key(std::string_view text, Key* key, TextForm form) {
  int code = 0;
  if (parse_numbered_key(text, "scan ", scan_code_count, &code)) {
    *key = {true, code};
    return true;
  }
  if (parse_numbered_key(text, "char ", char_code_count, &code)) {
    *key = {false, code};
    return true;
  }
  // The readable spellings first, then the names as the tables hold them.
  for (int scan = 0; scan < scan_code_count; ++scan) {
    if (text == scan_key_spelling(scan)) {
      *key = {true, scan};
      return true;
    }
  }
  for (int c = 0; c < char_code_count; ++c) {
    if (text == char_key_spelling(c, form)) {
      *key = {false, c};
      return true;
    }
  }
  return !text.empty() && parse_table_name(text, form, key);
}

}  // namespace qxkeys
