/*
 * Lays out a page's glyphs and underline rules as rows of character cells. lay_out sorts both by
 * y, then x, groups everything of equal y into one line, and places each line with a LineLayout
 * into the row that row_for chooses. LineLayout tracks the first free cell, the right edge and the
 * advance of the last thing placed, and derives each new column from the gap to it, filling that
 * gap with blank cells. Unstyled trailing spaces and empty rows at the bottom are then dropped.
 */
#include "grid.h"

#include <algorithm>

#include "underscores.h"

namespace qxprint {

namespace {

// Units is an integer measure, so the gap tests below use exact remainders.
constexpr Units row_height = fraction(1, 6);
constexpr Units column_width = fraction(1, 10);

// Integer rounding to the nearest unit, with halves rounding up for values of zero or more. With a
// unit of 10 and a value of 25, the result is (25 + 5) / 10 = 3. Negative values truncate toward
// zero, so nearest_column clamps the result at 0.
Units nearest(Units value, Units unit) { return (value + unit / 2) / unit; }
size_t nearest_column(Units x) {
  return static_cast<size_t>(std::max<Units>(0, nearest(x, column_width)));
}

// One printed line being laid out in its row.
class LineLayout {
 public:
  LineLayout(GridRow& row, std::vector<const Rule*> rules) : row_(row), rules_(std::move(rules)) {}

  // A glyph overwrites every style field of its cell and advances the free cell and right edge
  // past itself.
  void glyph(const Glyph& g) {
    const size_t col = column_for(g.x, g.advance);
    Cell& cell = at(col);
    cell.code = g.code;
    cell.bold = g.bold;
    cell.italic = g.italic;
    cell.underline = g.underline;
    cell.script = g.script;
    cell.colour = g.colour;
    cell.x = g.x;
    cell.width = g.advance;
    next_ = col + 1;
    end_ = g.x + g.advance;
    advance_ = g.advance;
    any_ = true;
  }

  // Underlines that run on past the last glyph (or stand alone): underlined blanks.
  void trailing_rules() {
    // Each rule starts at the later of its own left end and the line's right edge. Its length is
    // split into whole pitches, with at least one cell. With a pitch of 10 and a length of 35,
    // count is (35 + 5) / 10 = 4, width is 8, and the last cell takes 35 - 24 = 11, so the cells
    // end exactly at x1.
    for (const Rule* r : rules_) {
      const Units from = std::max(r->x0, end_);
      if (r->x1 <= from) continue;
      const Units unit = any_ ? advance_ : column_width;
      const Units count = std::max<Units>(1, nearest(r->x1 - from, unit));
      const Units width = (r->x1 - from) / count;
      for (Units i = 0; i < count; ++i) {
        const Units x = from + i * width;
        const size_t col = column_for(x, width);
        Cell& cell = at(col);
        cell.x = x;
        cell.width = i + 1 == count ? r->x1 - x : width;
        cell.underline = true;
        cell.colour = r->colour;
        next_ = col + 1;
        end_ = cell.x + cell.width;
        advance_ = width;
        any_ = true;
      }
    }
  }

 private:
  // The cell for something `advance` wide at `x`; the blank cells before it filled.
  size_t column_for(Units x, Units advance) {
    // A non-positive gap after something already placed means overstrike or backspace: the glyph
    // takes the next free cell. Otherwise the gap counts as blanks of the previous pitch if it
    // divides evenly, or of the glyph's own pitch. With an advance of 6 and a gap of 12 at the
    // same pitch, the glyph goes exactly two cells on. In every other case it takes at least one
    // cell, and no column left of its nearest 1/10-inch column.
    const Units gap = x - end_;
    if (any_ && gap <= 0) return next_;
    Units spaces = 0, blank = 0;  // the gap as blanks of one pitch, when it is
    bool same_run = false;
    if (gap > 0 && any_ && advance_ > 0 && gap % advance_ == 0) {
      spaces = gap / advance_, blank = advance_, same_run = advance_ == advance;
    } else if (gap > 0 && advance > 0 && gap % advance == 0) {
      spaces = gap / advance, blank = advance;
    }
    const size_t least = next_ + static_cast<size_t>(std::max<Units>(spaces, gap > 0 ? 1 : 0));
    const size_t col = same_run ? least : std::max(least, nearest_column(x));
    fill(next_, col, end_, x, blank, spaces);
    return col;
  }

  // Cells [from, to) stand for the gap [x0, x1): the first `spaces` of them blanks
  // `blank` wide, the others share what is left.
  void fill(size_t from, size_t to, Units x0, Units x1, Units blank, Units spaces) {
    // The first `spaces` cells take `blank` each, and the rest share whatever remains up to x1.
    // When the column was pushed right past the counted spaces, those spaces already use up the
    // whole gap, so the extra padding cells get width 0.
    if (to <= from) return;
    if (row_.size() < to) row_.resize(to);
    const size_t count = to - from;
    const size_t kept = std::min(count, static_cast<size_t>(spaces));
    Units x = x0;
    for (size_t i = 0; i < kept; ++i, x += blank) blank_cell(row_[from + i], x, blank);
    const size_t rest = count - kept;
    if (rest == 0) return;
    const Units left = std::max<Units>(0, x1 - x);
    const Units each = left / static_cast<Units>(rest);
    for (size_t i = 0; i < rest; ++i) {
      // x0 + (x1 - x0) is x1, so the last padding cell absorbs the remainder left by the integer
      // division.
      const Units width = i + 1 == rest ? x0 + (x1 - x0) - x : each;
      blank_cell(row_[from + kept + i], x, std::max<Units>(0, width));
      x += std::max<Units>(0, width);
    }
  }

  // The cell is reset to a plain space, then underlined in the colour of the first rule that
  // covers its midpoint.
  void blank_cell(Cell& cell, Units x, Units width) {
    cell = Cell{};
    cell.x = x;
    cell.width = width;
    const Units middle = x + width / 2;
    for (const Rule* r : rules_) {
      if (r->x0 <= middle && middle < r->x1) {
        cell.underline = true;
        cell.colour = r->colour;
        break;
      }
    }
  }

  Cell& at(size_t col) {
    if (row_.size() <= col) row_.resize(col + 1);
    return row_[col];
  }

  GridRow& row_;
  std::vector<const Rule*> rules_;  // the underlines of this line, left to right
  size_t next_ = 0;                 // the first free cell
  Units end_ = 0;                   // where the last thing laid out ends on the paper
  Units advance_ = 0;               // its advance
  bool any_ = false;
};

}  // namespace

// The returned reference may point at `scratch`, which must outlive every use of `page` below.
std::vector<GridRow> lay_out(const Page& original) {
  Page scratch;
  const Page& page = with_underlined_spaces(original, &scratch);

  std::vector<const Glyph*> glyphs;
  glyphs.reserve(page.glyphs.size());
  for (const Glyph& g : page.glyphs) glyphs.push_back(&g);
  // A stable sort keeps glyphs struck at the same spot in strike order, so their cells follow one
  // another in that order.
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph* a, const Glyph* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  std::vector<const Rule*> rules;
  rules.reserve(page.rules.size());
  for (const Rule& r : page.rules) rules.push_back(&r);
  std::stable_sort(rules.begin(), rules.end(), [](const Rule* a, const Rule* b) {
    return a->y != b->y ? a->y < b->y : a->x0 < b->x0;
  });

  std::vector<GridRow> rows;
  std::vector<std::pair<Units, size_t>> row_of_y;  // each printed y and its row
  // A y seen before reuses its row, found by searching from the most recent line. A new y takes
  // its nearest 1/6-inch row, but a line lower than the previous one always goes at least one row
  // below it, so two lines a small feed apart never merge. A line above the previous one, after a
  // reverse feed, may share an existing row.
  auto row_for = [&](Units y) -> GridRow& {
    auto found = std::find_if(row_of_y.rbegin(), row_of_y.rend(),
                              [&](const auto& r) { return r.first == y; });
    if (found != row_of_y.rend()) return rows[found->second];
    size_t row = static_cast<size_t>(std::max<Units>(0, nearest(y, row_height)));
    if (!row_of_y.empty() && y > row_of_y.back().first) {
      row = std::max(row, row_of_y.back().second + 1);
    }
    if (rows.size() <= row) rows.resize(row + 1);
    row_of_y.emplace_back(y, row);
    return rows[row];
  };

  // Lines in order of y: the glyphs and rules of each.
  size_t g = 0, r = 0;
  // Each pass takes the smallest remaining y among the next glyph and the next rule. The rules at
  // that y are collected first so the blanks laid out between glyphs can be underlined.
  while (g < glyphs.size() || r < rules.size()) {
    Units y = g < glyphs.size() ? glyphs[g]->y : rules[r]->y;
    if (r < rules.size()) y = std::min(y, rules[r]->y);
    std::vector<const Rule*> line_rules;
    for (; r < rules.size() && rules[r]->y == y; ++r) line_rules.push_back(rules[r]);
    LineLayout line(row_for(y), std::move(line_rules));
    for (; g < glyphs.size() && glyphs[g]->y == y; ++g) line.glyph(*glyphs[g]);
    line.trailing_rules();
  }
  // Unstyled trailing spaces go, while underlined ones stay. Empty rows are then removed from the
  // bottom only, so leading blank rows are kept.
  for (GridRow& row : rows) {
    while (!row.empty() && row.back().code == ' ' && !row.back().underline) row.pop_back();
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace qxprint
