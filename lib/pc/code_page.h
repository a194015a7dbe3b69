// The printer's code page, and the one rule by which a character of converted text is
// written in it.
//
// Text a user wrote in another encoding reaches the formatter (and the tools) as bytes
// of the printer's code page. A character of that text stays text: it never becomes a
// command line, a font marker, a markup marker or a control byte. A character the code
// page holds is its byte; a no-break space is a space; any other character is written
// as its transliteration when that keeps it text, and as '?' when it does not or when
// there is none.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>

// A DOS code page as the C library's iconv knows it ("CP850"): the character of every
// byte, the byte of every character it holds, and the transliterations of the others.
class CodePage {
 public:
  // The table of code page `number`, built once; null when iconv lacks it.
  static CodePage* find(int number);
  int number() const { return number_; }
  // The character a byte stands for (ASCII is itself; '?' where iconv has none).
  char32_t unicode(uint8_t byte) const { return unicode_[byte]; }
  // The byte of a character from 0x80 up that the code page holds, or -1.
  int byte_of(char32_t c) const {
    auto found = byte_of_.find(c);
    return found == byte_of_.end() ? -1 : found->second;
  }
  // iconv's transliteration of a character the code page lacks; "?" when it has none.
  const std::string& stand_in(char32_t c);

 private:
  explicit CodePage(int number);
  int number_;
  bool known_ = false;
  std::array<char32_t, 256> unicode_{};
  std::unordered_map<char32_t, uint8_t> byte_of_;
  std::unordered_map<char32_t, std::string> stand_ins_;
};

// The printer's code page: 437 unless set (qxfmt --code-page). False, with nothing
// changed, for a code page iconv does not know.
bool set_printer_code_page(int number);
CodePage& printer_code_page();
// "850", "cp850", "CP-850", "ibm850": the number, or -1 for anything else.
int code_page_number(const std::string& name);

// Bytes of the printer's code page that mean more than the character they show to the
// program reading the converted text: the formatter's font marker and markup markers.
// Control bytes (0x00-0x1F, 0x7F) always do. Until set: byte 0xFF, the default font
// marker.
void set_meaningful_bytes(const std::bitset<256>& bytes);
bool byte_is_meaningful(uint8_t byte);

// How a character of converted text was written.
enum class Written : uint8_t {
  as_written,      // its own byte (or a space for a no-break space)
  transliterated,  // a stand-in that keeps the reading ("-" for an em dash)
  lost,            // '?': nothing could stand for it as text
};

// Appends the bytes character c is written as in `page` to *out. `line_start`: nothing
// of its line comes before it, so a stand-in may not begin with the command character.
Written write_character(char32_t c, CodePage& page, bool line_start, std::string* out);

// The precomposed character of a base and a combining mark that follows it, or 0.
char32_t composed_character(char32_t base, char32_t mark);
