// The characters of a tagged line, taken into the record.
#include "recorder.h"
#include "source_text.h"

void take_tagged_text(std::string_view printed, const TaggedLine& line, StructuredDocument& into) {
  const TaggedLine& tags = line;
  const std::vector<uint64_t>& font_sets = line.font_sets;
  const size_t n = std::min(printed.size(), tags.size());
  if (line_has_substitutions()) {
    std::string marked;
    const Substitution* last = nullptr;
    for (size_t k = 0; k < n; ++k) {
      if (!tags[k].text) continue;
      const TextStyle style{tags[k].marks,
                            font_sets[std::min<size_t>(tags[k].fonts, font_sets.size() - 1)]};
      const Substitution* substitution = substitution_at(tags[k].source);
      marked.clear();
      if (substitution == nullptr) {
        marked.push_back(printed[k]);
      } else if (substitution != last) {
        // Each byte written for the character (a stand-in of three letters, a bold
        // stretch's strikes) stands for it; it is taken once.
        append_mark(substitution->source, &marked);
      }
      last = substitution;
      into.append(marked, style);
    }
    return;
  }
  if (line.untouched()) {
    into.append(printed.substr(0, n), TextStyle{0, font_sets.front()});
    return;
  }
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
