// Command spellings: names, with numbers for commands that have none.
#include <charconv>

#include "key_list.h"

namespace qxkeys {

namespace {

// Command 117 ends in the paragraph sign of code page 437 (byte 0x14); a list in UTF-8
// shows it as the same sign. (Code page 437 conversions take byte 0x14 for a control
// character, so this one sign is written here.)
constexpr char paragraph_byte = '\x14';

std::string readable_name(int command) {
  std::string name;
  for (const char* p = command_names[command]; *p != '\0'; ++p) {
    if (*p == paragraph_byte) {
      name += paragraph_sign_utf8;
    } else {
      name += *p;
    }
  }
  return name;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string command_spelling(uint16_t command, TextForm form) {
  if (command < command_count && command_names[command][0] != '\0') {
    return form == TextForm::utf8 ? readable_name(command) : command_names[command];
  }
  return std::to_string(command);
}

bool parse_command(std::string_view text, uint16_t* command) {
  if (text.empty()) return false;
  if (text.front() >= '0' && text.front() <= '9') {
    int base = 10;
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
      digits.remove_prefix(2);
      base = 16;
    }
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *command, base);
    return ec == std::errc() && end == digits.data() + digits.size();
  }
  for (int c = 0; c < command_count; ++c) {
    if (command_names[c][0] == '\0') continue;
    if (same_ignoring_case(text, readable_name(c)) || same_ignoring_case(text, command_names[c])) {
      *command = static_cast<uint16_t>(c);
      return true;
    }
  }
  return false;
}

}  // namespace qxkeys
