// What the printer model puts on paper: pages of placed glyphs and rules. The back
// ends read only this.
#pragma once

#include <cstdint>
#include <vector>

#include "units.h"

namespace qxprint {

enum class Script : uint8_t { none, super, sub };

struct Glyph {
  Units x = 0;        // left edge of the character cell, from the printable origin
  Units y = 0;        // the print position: top of the character cell, from the top of the page
  Units width = 0;    // the character cell
  Units advance = 0;  // the cell and the extra space after it (what an underline covers)
  uint8_t code = 0;   // printer byte (the back ends read it through the code page);
                      // 0x20 only for an underlined space
  bool bold = false;  // ESC E, ESC G or overprinted
  bool italic = false;
  bool underline = false;
  bool double_width = false;
  Script script = Script::none;
  uint8_t colour = 0;  // ESC r: 0 black, 1 magenta, 2 cyan, 3 violet, 4 yellow, 5 red, 6 green
};

// A horizontal line: underlines, joined across neighbouring cells.
struct Rule {
  Units x0 = 0;
  Units x1 = 0;
  Units y = 0;  // top of the cell it belongs to
  uint8_t colour = 0;
};

// Type hangs from the print position, which is the top of the character cell: normal
// text stands on a baseline 20/180 inch below it on 24 pins, 7/72 inch on 9 (20 of
// the 24 dots, 7 of the 9, are above the baseline). Superscript and subscript are type
// of two-thirds the height in the upper and the lower two-thirds of that cell, which
// is as high as the head: 24/180 inch, 9/72 inch.
constexpr Units baseline_below_position(Script script, int pins) {
  const Units normal = pins == 9 ? fraction(7, 72) : fraction(20, 180);
  const Units cell = pins == 9 ? fraction(9, 72) : fraction(24, 180);
  switch (script) {
    case Script::super:
      return normal * 2 / 3;
    case Script::sub:
      return cell / 3 + normal * 2 / 3;
    case Script::none:
      break;
  }
  return normal;
}

// A page runs from one top of form to the next; positions on it are from its top.
struct Page {
  int number = 1;
  std::vector<Glyph> glyphs;  // in the order the lines were finished, left to right
  std::vector<Rule> rules;
};

// Receives each page as it ends.
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const Page& page) = 0;
};

}  // namespace qxprint
