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
  for (size_t k = 0; k < roles.size(); ++k) {
    if ((style.fonts >> k & 1) == 0) continue;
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
