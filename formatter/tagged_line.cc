// The characters of a tagged line.
#include "tagged_line.h"

#include <algorithm>

void TaggedLine::take_text(std::string_view printed, StructuredDocument& into) const {
  const size_t n = std::min(printed.size(), tags.size());
  size_t k = 0;
  while (k < n) {
    if (!tags[k].text) {
      ++k;
      continue;
    }
    // A stretch of characters in one style goes in at once.
    size_t end = k + 1;
    while (end < n && tags[end].text && tags[end].marks == tags[k].marks &&
           tags[end].fonts == tags[k].fonts) {
      ++end;
    }
    into.append(
        printed.substr(k, end - k),
        TextStyle{tags[k].marks, font_sets[std::min<size_t>(tags[k].fonts, font_sets.size() - 1)]});
    k = end;
  }
}
