// A page laid out on a grid of character cells, for the back ends that write text:
// one row per printed line (blank rows kept at 6 lines per inch), one column per
// 1/10 inch, later characters pushed right so that none is lost.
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

  bool same_style(const Cell& o) const {
    return bold == o.bold && italic == o.italic && underline == o.underline && script == o.script &&
           colour == o.colour;
  }
};

using GridRow = std::vector<Cell>;

// The rows of a page, down to its last printed row; trailing blank cells dropped.
std::vector<GridRow> lay_out(const Page& page);

}  // namespace qxprint
