/*
 * Scans a page for chains of abutting `_` glyphs that are not in underline mode and, when a chain
 * touches one of the page's underline rules at either end, turns each of its glyphs into an
 * underlined space with its own rule. `settle_underscores` works on copies of the glyphs and
 * rules, then sorts and merges the rules. `with_underlined_spaces` picks the changed copy or the
 * page itself.
 */
#include "underscores.h"

#include <algorithm>

namespace qxprint {

namespace {

bool loose_underscore(const Glyph& g) { return g.code == '_' && !g.underline; }

// A rule on line `y` that covers the place just left of `x` (or, with `right`, the
// place at `x`).
bool ruled(const std::vector<Rule>& rules, Units y, Units x, bool right) {
  for (const Rule& r : rules) {
    if (r.y != y) continue;
    // Left: the rule covers x0 < x <= x1. Right: x0 <= x < x1. For a rule 100..200 and x = 200,
    // the left test holds and the right test fails.
    if (right ? r.x0 <= x && x < r.x1 : r.x0 < x && x <= r.x1) return true;
  }
  return false;
}

void join_rules(std::vector<Rule>* rules) {
  // Sorting by line, then by start, puts rules that overlap or touch next to each other.
  std::stable_sort(rules->begin(), rules->end(), [](const Rule& a, const Rule& b) {
    return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
  });
  std::vector<Rule> joined;
  for (const Rule& r : *rules) {
    if (!joined.empty()) {
      Rule& last = joined.back();
      // Touching rules also join: 0..50 and 50..80 become 0..80. Rules of different colours stay
      // apart.
      if (last.y == r.y && last.colour == r.colour && r.x0 <= last.x1) {
        last.x1 = std::max(last.x1, r.x1);
        continue;
      }
    }
    joined.push_back(r);
  }
  *rules = std::move(joined);
}

}  // namespace

bool settle_underscores(const Page& page, Page* settled) {
  if (std::none_of(page.glyphs.begin(), page.glyphs.end(), loose_underscore)) return false;
  bool changed = false;
  std::vector<Glyph> glyphs = page.glyphs;
  std::vector<Rule> rules = page.rules;
  const size_t n = glyphs.size();
  for (size_t i = 0; i < n;) {
    if (!loose_underscore(glyphs[i])) {
      ++i;
      continue;
    }
    // The chain of loose underscores from i, each where the one before ends.
    size_t j = i + 1;
    // A chain needs neighbours in vector order on one line, each starting exactly where the last
    // ends.
    while (j < n && loose_underscore(glyphs[j]) && glyphs[j].y == glyphs[i].y &&
           glyphs[j].x == glyphs[j - 1].x + glyphs[j - 1].advance) {
      ++j;
    }
    const Units y = glyphs[i].y;
    const Units x0 = glyphs[i].x, x1 = glyphs[j - 1].x + glyphs[j - 1].advance;
    const Glyph* left =
        i > 0 && glyphs[i - 1].y == y && glyphs[i - 1].x + glyphs[i - 1].advance == x0
            ? &glyphs[i - 1]
            : nullptr;
    const Glyph* right = j < n && glyphs[j].y == y && glyphs[j].x == x1 ? &glyphs[j] : nullptr;
    // Only the page's own rules anchor a chain, not rules added for earlier chains. The
    // neighbouring glyphs decide only the bold case.
    const bool anchored = ruled(page.rules, y, x0, false) || ruled(page.rules, y, x1, true);
    if (anchored) {
      const bool bold_beside = (left != nullptr && left->underline && left->bold) ||
                               (right != nullptr && right->underline && right->bold);
      for (size_t k = i; k < j; ++k) {
        Glyph& g = glyphs[k];
        // A `_` struck twice beside text that is not bold is an underscore of the text,
        // underlined.
        if (!(g.bold && !bold_beside)) g.code = ' ';
        g.underline = true;
        rules.push_back(Rule{g.x, g.x + g.advance, g.y, g.colour});
        changed = true;
      }
    }
    // j is always past i, so the loop moves on even when the chain was not anchored.
    i = j;
  }
  if (!changed) return false;
  join_rules(&rules);
  settled->number = page.number;
  settled->glyphs = std::move(glyphs);
  settled->rules = std::move(rules);
  return true;
}

const Page& with_underlined_spaces(const Page& page, Page* scratch) {
  return settle_underscores(page, scratch) ? *scratch : page;
}

}  // namespace qxprint
