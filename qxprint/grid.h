// A page laid out on a grid of character cells, for the back ends that write text.
// One row per printed line (blank rows kept at 6 lines per inch). Every character
// struck gets a cell of its own, in order, spaces included: the model places no glyph
// for a plain space, so the blanks between glyphs are counted back from the gaps.
//
// The rule, per line, glyphs in order of their place:
// - a glyph that starts where the one before it ends (or to the left of that: struck
//   over it, or moved back) takes the next free cell;
// - a gap that is a whole number of the advance of the glyph before it (or of its own)
//   is that many spaces. When the glyph is of the same pitch as the one before, it
//   follows those spaces at once: a run of one pitch, its spaces included, stays
//   together ("Wide text" in double width, "this is condensed");
// - any other gap (ESC $, ESC \, a tab, a change of pitch across a gap) is at least
//   one space, and the glyph goes to the 1/10-inch column nearest its place when that
//   lies further right: later columns keep their place by padding after a run;
// - the first glyph of a line goes to its nearest column, or further right when the
//   spaces before it, counted at its pitch, need more cells.
// Underlined blanks (underline mode, the rule under a phrase) are underlined spaces.
#pragma once

#include <cstdint>
#include <vector>

#include "page.h"

namespace qxprint {

struct Cell {
  uint8_t code = ' ';
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Script script = Script::none;
  uint8_t colour = 0;
  // Where the cell stands on the paper: a glyph's place and advance; the blanks
  // between glyphs share the gap they fill (padding may have no width).
  Units x = 0;
  Units width = 0;

  bool same_style(const Cell& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && script == o.script &&
           colour == o.colour;
  }
};

using GridRow = std::vector<Cell>;

// The rows of a page, down to its last printed row; trailing blank cells dropped.
// `_` struck to underline spaces is read as underlined spaces (underscores.h).
std::vector<GridRow> lay_out(const Page& page);

}  // namespace qxprint
