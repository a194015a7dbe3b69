// The printer's code page to Unicode, from the C library's converter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qxprint {

class CodePage {
 public:
  // The code page of the printers as they were sold.
  static constexpr int printer_default = 437;

  // Builds the table of code page `number` once, through the converter's "CP<number>"
  // or else "IBM<number>". False, with `error` set, when the converter knows neither,
  // or when the page is not one a printer can have: a byte that begins a longer
  // character, or ASCII letters and digits in other places.
  bool open(int number, std::string* error);

  int number() const { return number_; }

  // The UTF-8 form of a byte: the code page's character, or for 0x01-0x1F and 0x7F its
  // picture (0x00 is a blank). The pictures are those of code page 437, which the other
  // DOS code pages share.
  const std::string& utf8(uint8_t code) const { return utf8_[code]; }
  // Its Unicode code point.
  char32_t unicode(uint8_t code) const { return unicode_[code]; }

 private:
  int number_ = 0;
  std::array<std::string, 256> utf8_;
  std::array<char32_t, 256> unicode_{};
};

}  // namespace qxprint
