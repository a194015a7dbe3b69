// Text of the help and key sources is UTF-8; the files the programs read hold code page
// 437. The conversions between them go through iconv.
#pragma once

#include <string>
#include <string_view>

namespace tool_io {

struct ConversionError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters of the UTF-8 text
  std::string message;
};

// Converts UTF-8 text to code page 437. Fails at the first character that is not UTF-8
// or that code page 437 cannot hold, giving its line and column.
bool utf8_to_cp437(std::string_view text, std::string* cp437, ConversionError* error);

// True when `text` is UTF-8; else the line and column where it stops being so.
bool check_utf8(std::string_view text, ConversionError* error);

// Converts code page 437 text to UTF-8; every byte has a character.
std::string cp437_to_utf8(std::string_view cp437);

}  // namespace tool_io
