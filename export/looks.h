// How a character of a recorded document looks in Markdown and HTML: strong,
// underlined, italic, and the other fonts switched on for it.
#pragma once

#include <array>
#include <cstdint>

#include "structure.h"

struct Look {
  bool strong = false;
  bool underline = false;
  bool italic = false;
  uint64_t other_fonts = 0;  // bit k: font k, of role other, is on
};

inline Look look_of(const TextStyle& style, const std::array<FontRole, 50>& roles) {
  Look look;
  look.strong = (style.marks & (mark_bold | mark_bsbe)) != 0;
  look.underline = (style.marks & mark_underline) != 0;
  for (uint64_t fonts = style.fonts; fonts != 0; fonts &= fonts - 1) {
    const auto k = static_cast<size_t>(__builtin_ctzll(fonts));
    if (k >= roles.size()) break;
    switch (roles[k]) {
      case FontRole::bold:
        look.strong = true;
        break;
      case FontRole::underline:
        look.underline = true;
        break;
      case FontRole::italic:
        look.italic = true;
        break;
      case FontRole::other:
        look.other_fonts |= uint64_t{1} << k;
        break;
      case FontRole::none:
        break;
    }
  }
  return look;
}
