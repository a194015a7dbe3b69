#include "code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

bool CodePage437::open(std::string* error) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = std::string("code page 437 converter: ") + std::strerror(errno);
    return false;
  }
  for (int c = 0; c < 256; ++c) {
    char in = static_cast<char>(c);
    char out[8];
    char* in_p = &in;
    char* out_p = out;
    size_t in_left = 1, out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1)) {
      utf8_[c] = "?";
    } else {
      utf8_[c].assign(out, static_cast<size_t>(out_p - out));
    }
    if (c < 0x20) utf8_[c] = pictures[c];
    if (c == 0x7F) utf8_[c] = "⌂";
    // 0xFF is a blank on the printer as in the code page (no-break space).
    unicode_[c] = decode_utf8(utf8_[c]);
  }
  iconv_close(cd);
  return true;
}

}  // namespace qxprint
