// Styled text and tagged lines.
#include "structure.h"

#include <algorithm>

#include "tagged_line.h"

void StyledText::append(std::string_view more, TextStyle style) {
  // An empty piece adds no run, so every run holds at least one character and the ends strictly
  // increase.
  if (more.empty()) return;
  text.append(more);
  if (!runs.empty() && runs.back().style == style) {
    runs.back().end = text.size();
  } else {
    runs.push_back(Run{text.size(), style});
  }
}

TextStyle StyledText::style_at(size_t at) const {
  // The first run whose end exceeds `at` holds it: with ends 3 and 7, `at` 3 falls in the second
  // run; past the text, the default style.
  auto run = std::upper_bound(runs.begin(), runs.end(), at,
                              [](size_t i, const Run& r) { return i < r.end; });
  return run == runs.end() ? TextStyle{} : run->style;
}

void TaggedLine::take_text(std::string_view printed, StyledText* into) const {
  into->text.clear();
  into->runs.clear();
  // Bytes beyond the tags are left out.
  const size_t n = std::min(printed.size(), tags.size());
  size_t k = 0;
  while (k < n) {
    if (!tags[k].text) {
      ++k;
      continue;
    }
    // A stretch of characters in one style goes in at once.
    size_t end = k + 1;
    while (end < n && tags[end].text && tags[end].style == tags[k].style) ++end;
    into->append(printed.substr(k, end - k), tags[k].style);
    k = end;
  }
}
