// Records of the lines the fast ways print: the plain line, the line with only tabs,
// the line one markup pass changes and the line with only font escapes. What each
// records is what the steps with tags record for it (a differential test holds them
// to that); what makes them fast is that they look for the few bytes that matter and
// take the rest in runs.
#include "structure_fast_ways.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "byte_scan.h"
#include "fast_marking.h"
#include "fonts.h"
#include "markup.h"
#include "structure_recorder.h"
#include "tabs.h"
#include "tagged_line.h"

namespace {

// Room that only grows, for lines expanded only to be read: it is never cleared.
class Room {
 public:
  char* at_least(size_t n) {
    if (n > bytes_.size()) bytes_.resize(std::max(n, 2 * bytes_.size()));
    return bytes_.data();
  }

 private:
  std::vector<char> bytes_;
};

Room expanded;

// Where `c` next stands in `text` from `from` on; the text's size when it does not.
size_t next_of(std::string_view text, size_t from, char c) {
  const void* found = std::memchr(text.data() + from, c, text.size() - from);
  return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - text.data())
                          : text.size();
}

// The line one markup pass changes: its markers go and flip the stretch (a marker
// right after a marker is a character); the characters inside carry the markup's mark.
// Returns whether the stretch is open after the line.
bool record_marked(const Markup& markup, std::string_view text, StructuredDocument& doc) {
  const uint64_t fonts = fonts_switched_on();
  const uint8_t mark = markup.kind() == MarkupKind::bsbe   ? mark_bsbe
                       : markup.kind() == MarkupKind::bold ? mark_bold
                                                           : mark_underline;
  const char marker = markup.marker();
  bool active = markup.active;
  size_t start = 0;   // of the characters not yet added
  size_t search = 0;  // where the next marker is looked for
  while (search < text.size()) {
    const size_t at = next_of(text, search, marker);
    doc.append(text.substr(start, at - start), TextStyle{active ? mark : uint8_t{0}, fonts});
    start = at + 1;
    if (at >= text.size()) return active;
    active = !active;
    // The byte after the marker is a character whatever it is.
    search = at + 2;
  }
  if (start < text.size()) {
    doc.append(text.substr(start), TextStyle{active ? mark : uint8_t{0}, fonts});
  }
  return active;
}

// The line whose only change is its font escapes: each goes, and a selector the font
// file defines switches its font on or off for the characters after it.
void record_escapes(std::string_view text, StructuredDocument& doc) {
  uint64_t fonts = fonts_switched_on();
  std::array<int16_t, font_count> on_next;
  for (size_t k = 0; k < on_next.size(); ++k) on_next[k] = font_table[k].on_next;
  const char marker = font_marker;
  size_t i = 0;
  while (i < text.size()) {
    const size_t at = next_of(text, i, marker);
    // A marker that ends the line has no selector and stays, a character.
    const size_t kept_to = at + 1 == text.size() ? text.size() : at;
    doc.append(text.substr(i, kept_to - i), TextStyle{0, fonts});
    if (at + 1 >= text.size()) break;
    const auto selector = static_cast<uint8_t>(text[at + 1]);
    if (selector < font_count) {
      on_next[selector] = on_next[selector] != 0 ? 0 : 1;
      if (font_defined(selector)) {
        const uint64_t bit = uint64_t{1} << selector;
        fonts = on_next[selector] == 0 ? (fonts | bit) : (fonts & ~bit);
      }
    }
    i = at + 2;
  }
}

std::vector<char> marked_line;
Room expanded_room;

// The line one markup pass changes and whose tabs are then expanded, counting the
// markup's sequences as columns: the line is marked and expanded as the printer's way
// does it, and its characters read from the expanded line, where a tab that went
// became the spaces up to the next stop. A decorated character comes first in its
// unit, the sequences after it; between markers and tabs the characters are the
// text's own and go in as one stretch.
// With `leave_state`, the stretch is left as the line leaves it; otherwise as it was,
// for the printer's way to mark the line again.
void record_marked_then_tabs(const FastWay& way, std::string_view text, StructuredDocument& doc,
                             bool leave_state) {
  Markup& markup = *way.markup;
  const bool active_before = markup.active;
  const size_t unit = markup.unit().size;
  const size_t bound = text.size() * unit + fast_marking_slack;
  if (marked_line.size() < bound) marked_line.resize(bound);
  const size_t marked = mark_fast(markup, text, marked_line.data());
  const bool active_after = markup.active;
  markup.active = active_before;
  char* expanded_bytes = expanded_room.at_least(expanded_size_bound(marked));
  const std::string_view expanded_line(
      expanded_bytes,
      expand_tabs_into({marked_line.data(), marked}, expanded_bytes, bound - marked));
  const uint64_t fonts = fonts_switched_on();
  const uint8_t mark = markup.kind() == MarkupKind::bsbe   ? mark_bsbe
                       : markup.kind() == MarkupKind::bold ? mark_bold
                                                           : mark_underline;
  // Where a sequence holds a tab, its bytes are columns of their own to count.
  const bool tab_in_sequences = markup.first_sequence().find('\t') != std::string::npos ||
                                markup.second_sequence().find('\t') != std::string::npos;
  size_t j = 0;  // in the expanded line
  // The width in the expanded line of the byte of the marked line at `i`, which
  // stands at j there.
  const auto width_at = [&](size_t i) {
    return marked_line[i] == '\t' && expanded_line[j] != '\t' ? 8 - j % 8 : 1;
  };
  size_t i = 0;  // in the marked line
  const char marker = markup.marker();
  bool active = active_before;
  bool after_marker = false;
  size_t k = 0;  // in the text
  while (k < text.size()) {
    const char c = text[k];
    if (c == marker && !after_marker) {
      active = !active;
      after_marker = true;
      ++k;
      continue;
    }
    after_marker = false;
    const TextStyle style{active ? mark : uint8_t{0}, fonts};
    const size_t step = active ? unit : 1;
    if (c == '\t' || (active && tab_in_sequences)) {
      size_t width = width_at(i);
      doc.append(expanded_line.substr(j, width), style);
      ++i;
      j += width;
      for (size_t n = 1; n < step; ++n) {
        width = width_at(i);
        ++i;
        j += width;
      }
      ++k;
      continue;
    }
    const size_t end = first_of_either(text, k + 1, marker, '\t');
    doc.append(text.substr(k, end - k), style);
    i += (end - k) * step;
    j += (end - k) * step;
    k = end;
  }
  if (leave_state) markup.active = active_after;
}

}  // namespace

FastRecord record_by_fast_way(const FastWay& way, std::string_view text, bool had_tab,
                              bool printing_dropped) {
  // Plain lines and lines with only tabs change no state.
  const FastRecord stateless =
      printing_dropped ? FastRecord::in_place_of_printing : FastRecord::recorded;
  switch (way.kind) {
    case FastWay::as_read:
      record_plain_text_line(text, had_tab);
      return stateless;
    case FastWay::tabs: {
      char* room = expanded.at_least(expanded_size_bound(text.size()));
      record_plain_text_line({room, expand_tabs_into(text, room)}, had_tab);
      return stateless;
    }
    case FastWay::marked: {
      record_text_line_start(had_tab);
      const bool active_after = record_marked(*way.markup, text, *recorded_structure);
      if (!printing_dropped) return FastRecord::recorded;
      way.markup->active = active_after;
      return FastRecord::in_place_of_printing;
    }
    case FastWay::escapes:
      // The fonts' states change as the escapes are printed.
      record_text_line_start(had_tab);
      record_escapes(text, *recorded_structure);
      return FastRecord::recorded;
    case FastWay::marked_then_tabs:
      record_text_line_start(had_tab);
      record_marked_then_tabs(way, text, *recorded_structure, printing_dropped);
      return stateless;
    default:
      return FastRecord::none;
  }
}
