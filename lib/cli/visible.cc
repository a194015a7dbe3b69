// Control characters shown as cat -v shows them.
#include "cli/visible.h"

namespace cli {

std::string visible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    const auto c = static_cast<unsigned char>(text[k]);
    // XOR with 0x40 gives the letter cat -v shows: ESC 0x1B becomes '[', NUL becomes '@', DEL 0x7F
    // becomes '?'.
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else if (c == 0xC2 && k + 1 < text.size() &&
               static_cast<unsigned char>(text[k + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[k + 1]) <= 0x9F) {
      out += "M-^";
      // For 0xC2 0x9B: 0x9B - 0x80 = 0x1B, then XOR 0x40 gives '[', so "M-^[".
      out += static_cast<char>((static_cast<unsigned char>(text[k + 1]) - 0x80) ^ 0x40);
      // Both bytes of the C1 control have been shown, so its second byte is skipped.
      ++k;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace cli
