// Code page 437 to Unicode, from the C library's converter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qxprint {

class CodePage437 {
 public:
  // Builds the table once; false (with `error` set) when the converter is missing.
  bool open(std::string* error);

  // The UTF-8 form of a byte: the code page's character, or for 0x01-0x1F and 0x7F its
  // picture (0x00 is a blank).
  const std::string& utf8(uint8_t code) const { return utf8_[code]; }
  // Its Unicode code point.
  char32_t unicode(uint8_t code) const { return unicode_[code]; }

 private:
  std::array<std::string, 256> utf8_;
  std::array<char32_t, 256> unicode_{};
};

}  // namespace qxprint
