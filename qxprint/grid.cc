#include "grid.h"

#include <algorithm>

namespace qxprint {

namespace {

constexpr Units row_height = fraction(1, 6);
constexpr Units column_width = fraction(1, 10);

Units nearest(Units value, Units unit) { return (value + unit / 2) / unit; }

}  // namespace

std::vector<GridRow> lay_out(const Page& page) {
  std::vector<const Glyph*> glyphs;
  glyphs.reserve(page.glyphs.size());
  for (const Glyph& g : page.glyphs) glyphs.push_back(&g);
  std::stable_sort(glyphs.begin(), glyphs.end(), [](const Glyph* a, const Glyph* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });

  std::vector<GridRow> rows;
  std::vector<std::pair<Units, size_t>> row_of_y;  // each printed y and its row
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

  Units last_y = -1, last_x = -1;
  size_t next_col = 0;
  for (const Glyph* g : glyphs) {
    GridRow& row = row_for(g->y);
    if (g->y != last_y) next_col = 0, last_x = -1;
    last_y = g->y;
    if (g->x == last_x) continue;  // a different character struck on the same cell
    last_x = g->x;
    size_t col = std::max(next_col, static_cast<size_t>(nearest(g->x, column_width)));
    if (row.size() <= col) row.resize(col + 1);
    Cell& cell = row[col];
    cell.code = g->code;
    cell.bold = g->bold;
    cell.italic = g->italic;
    cell.underline = g->underline;
    cell.script = g->script;
    cell.colour = g->colour;
    next_col = col + 1;
  }
  for (const Rule& r : page.rules) {
    GridRow& row = row_for(r.y);
    const size_t from = static_cast<size_t>(nearest(r.x0, column_width));
    const size_t to = static_cast<size_t>(nearest(r.x1, column_width));
    if (row.size() < to) row.resize(to);
    for (size_t c = from; c < to; ++c) row[c].underline = true;
  }
  for (GridRow& row : rows) {
    while (!row.empty() && row.back().code == ' ' && !row.back().underline) row.pop_back();
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace qxprint
