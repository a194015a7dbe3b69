#include "code_page.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace qxprint {

namespace {

char32_t decode_utf8(const std::string& s) {
  const auto b = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(s[i])); };
  if (s.empty()) return 0;
  if (b(0) < 0x80) return b(0);
  if (b(0) < 0xE0 && s.size() >= 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
  if (b(0) < 0xF0 && s.size() >= 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
  return 0xFFFD;
}

// The converter gives control codes for 0x01-0x1F and 0x7F; printed as characters (ESC
// ( ^) they are the code page's pictures.
constexpr const char* pictures[32] = {" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙",
                                      "♂", "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§",
                                      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};

// The converter from the code page to UTF-8, by either of the names the C library may
// know it by; (iconv_t) -1 when it knows neither.
iconv_t open_converter(int number) {
  for (const char* prefix : {"CP", "IBM"}) {
    iconv_t cd = iconv_open("UTF-8", (prefix + std::to_string(number)).c_str());
    if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  }
  return reinterpret_cast<iconv_t>(-1);
}

bool is_ascii_letter_or_digit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool CodePage::open(int number, std::string* error) {
  const std::string name = "code page " + std::to_string(number);
  iconv_t cd = open_converter(number);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = name + ": the C library's converter knows neither CP" + std::to_string(number) +
             " nor IBM" + std::to_string(number);
    return false;
  }
  bool one_byte = true;
  for (int c = 0; c < 256; ++c) {
    char in = static_cast<char>(c);
    char out[16];
    char* in_p = &in;
    char* out_p = out;
    size_t in_left = 1, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The second call lets out what a converter holds back for a combining mark that
    // might follow.
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &out_p, &out_left) == static_cast<size_t>(-1)) {
      // EINVAL: the byte begins a character of several bytes.
      if (errno == EINVAL) one_byte = false;
      utf8_[c] = "?";
    } else {
      utf8_[c].assign(out, static_cast<size_t>(out_p - out));
    }
    if (c < 0x20) utf8_[c] = pictures[c];
    if (c == 0x7F) utf8_[c] = "⌂";
    // 0xFF is a blank on the printer as in the DOS code pages (no-break space).
    unicode_[c] = decode_utf8(utf8_[c]);
  }
  iconv_close(cd);
  // The printer's commands and text are ASCII: a page that moves the letters and digits
  // (EBCDIC) or reads bytes in pairs is none of the printer's.
  bool ascii = true;
  for (int c = 0; c < 0x80; ++c) {
    if (is_ascii_letter_or_digit(c) && unicode_[c] != static_cast<char32_t>(c)) ascii = false;
  }
  if (!one_byte || !ascii) {
    *error = name + (one_byte ? ": the ASCII letters and digits are not in their places"
                              : ": some characters take more than one byte");
    return false;
  }
  number_ = number;
  return true;
}

}  // namespace qxprint
