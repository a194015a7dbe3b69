#include "source_text.h"

namespace qxhelp {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Tab is not hidden, and neither is any byte at or above 0x80, so both are written verbatim.
bool is_hidden_byte(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool is_quoted_value(std::string_view value) { return value.starts_with("@\""); }

bool unquote_value(std::string_view quoted, std::string* value, std::string* error) {
  // The shortest valid form is @"" (3 bytes), which gives an empty value; a lone @" fails, because
  // its only quote is the opening one.
  if (quoted.size() < 3 || quoted.back() != '"') {
    *error = "a quoted value must end with '\"' as the last character of the line";
    return false;
  }
  std::string_view body = quoted.substr(2, quoted.size() - 3);
  value->clear();
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      value->push_back(body[i]);
      continue;
    }
    if (i + 1 < body.size() && body[i + 1] == '\\') {
      value->push_back('\\');
      i += 1;
      continue;
    }
    // An \x escape needs both digits before the closing quote, so "\x4" at the end of the body
    // fails.
    if (i + 3 < body.size() && body[i + 1] == 'x' && hex_digit(body[i + 2]) >= 0 &&
        hex_digit(body[i + 3]) >= 0) {
      value->push_back(static_cast<char>(hex_digit(body[i + 2]) * 16 + hex_digit(body[i + 3])));
      i += 3;
      continue;
    }
    *error = "bad escape in a quoted value (only \\\\ and \\xHH are known)";
    return false;
  }
  return true;
}

std::string quote_value(std::string_view value) {
  // Digits are written in uppercase, while unquote_value accepts either case.
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out = "@\"";
  for (char c : value) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += digits[byte >> 4];
      out += digits[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

bool text_line_needs_quoting(std::string_view line) {
  for (char c : line) {
    if (is_hidden_byte(static_cast<unsigned char>(c))) return true;
  }
  return !line.empty() && is_blank(line.back());
}

bool title_needs_quoting(std::string_view title) {
  // A title that starts with @" would be read as quoted if written verbatim, so it must be quoted
  // to keep those bytes.
  return text_line_needs_quoting(title) || is_quoted_value(title) ||
         (!title.empty() && is_blank(title.front()));
}

}  // namespace qxhelp
