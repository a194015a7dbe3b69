// The way of a text line from the source to the output.
#include "text_line.h"

#include <cstring>

#include "byte_scan.h"
#include "fonts.h"
#include "markup.h"
#include "messages.h"
#include "output.h"
#include "page.h"
#include "tabs.h"

bool text_line_cut_short = false;

namespace {

// The bytes that decide a line's way, as bits of what bytes_held finds: byte 0 (which
// ends a line read), the tab, the font marker and the three markup markers. A line
// feed is never in a line as read; it is followed only into what the passes add.
constexpr unsigned held_nul = 1u << 0;
constexpr unsigned held_tab = 1u << 1;
constexpr unsigned held_font = 1u << 2;
constexpr unsigned held_marker = 1u << 3;  // bs/be; bold and underline follow it
constexpr unsigned held_line_feed = 1u << 6;

Markup* const markups[] = {&bsbe_markup, &bold_markup, &ul_markup};

// The bytes of the list above that the markup's sequences hold: a pass that changed
// the line may have put them in.
unsigned find_sequence_bytes(const Markup& markup) {
  unsigned held = 0;
  for (const std::string* sequence : {&markup.first_sequence, &markup.second_sequence}) {
    for (const char c : *sequence) {
      if (c == '\0') held |= held_nul;
      if (c == '\t') held |= held_tab;
      if (c == font_marker) held |= held_font;
      if (c == '\n') held |= held_line_feed;
      for (size_t k = 0; k < 3; ++k) {
        if (c == markups[k]->marker) held |= held_marker << k;
      }
    }
  }
  return held;
}

// The same, worked out again only when a marker, a sequence or the font marker changed.
unsigned sequence_bytes(const Markup& markup) {
  static unsigned kept[3];
  static unsigned kept_generation = 0;
  static char kept_font_marker = 0;
  if (kept_generation != markup_generation || kept_font_marker != font_marker) {
    for (size_t k = 0; k < 3; ++k) kept[k] = find_sequence_bytes(*markups[k]);
    kept_generation = markup_generation;
    kept_font_marker = font_marker;
  }
  return kept[static_cast<size_t>(markup.kind)];
}

// The full way of a line that some step changes. `held` has a bit for each byte of the
// list above the line may hold.
[[gnu::noinline]] void take_full_way(std::string_view text, std::string& work, unsigned held) {
  // The markup passes read the line where it lies and each write a new one only when
  // they change it; the line is copied to `work` only for font escapes and tabs. The
  // bits of `held` say which bytes the line may hold as it goes.
  text_line_cut_short = false;
  std::string_view line = (held & held_nul) != 0 ? up_to_nul(text) : text;
  for (size_t k = 0; k < 3; ++k) {
    Markup& markup = *markups[k];
    if (markup.marker == 0) continue;
    // Outside a stretch and with no marker in the line, the pass changes nothing.
    if (!markup.active && (held & (held_marker << k)) == 0) continue;
    const std::string_view marked = markup_pass(markup, line);
    if (marked.data() != line.data()) {
      held |= sequence_bytes(markup);
      line = marked;
    }
  }
  const bool has_escape = font_marker != 0 && (held & held_font) != 0 &&
                          std::memchr(line.data(), font_marker, line.size()) != nullptr;
  const bool has_tab =
      (held & held_tab) != 0 && std::memchr(line.data(), '\t', line.size()) != nullptr;
  if (has_escape) {
    work.assign(line);
    replace_font_escapes(work);
    line = work;
  }
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  // Font codes may be tabs.
  if (has_escape || has_tab) {
    if (!has_escape) work.assign(line);
    expand_tabs(work);
    line = work;
  }
  if (!line.empty() && line[0] == '\f') {
    end_page();
    return;
  }
  check_break();
  // Only font codes or markup sequences can have put a line feed in the line.
  if (has_escape || (held & held_line_feed) != 0) {
    emit_line(line.data(), line.size());
  } else {
    emit_plain_line(line.data(), line.size());
  }
}

// True when the line, after a marker in its first byte goes, starts with a form feed.
bool form_feed_after_marker(std::string_view text) {
  return (!text.empty() && text[0] == '\f') || (text.size() > 1 && text[1] == '\f');
}

// Whether the pass of markup k would change a line that holds the bytes `held`: it is
// on, and inside a stretch or the line holds its marker.
bool changes(size_t k, unsigned held) {
  const Markup& markup = *markups[k];
  return markup.marker != 0 && (markup.active || (held & (held_marker << k)) != 0);
}

// The markups whose pass would change the line: how many, and the last of them.
size_t changing_markups(unsigned held, Markup*& changing) {
  size_t count = 0;
  for (size_t k = 0; k < 3; ++k) {
    if (!changes(k, held)) continue;
    changing = markups[k];
    ++count;
  }
  return count;
}

// Whether a line can take the short way: at most one markup changes it, and nothing in
// it or in what that pass puts in is for a step after the tabs; no form feed comes
// first, and it cannot outgrow the longest line.
bool fits_short_way(const Markup* changing, std::string_view text, unsigned held) {
  return (held & (held_nul | held_font)) == 0 && !form_feed_after_marker(text) &&
         (changing == nullptr || (sequence_bytes(*changing) == 0 &&
                                  marked_size_bound(*changing, text.size()) <= longest_text_line));
}

// The short way: the one markup pass, then the tabs, written straight into the output.
// A line without tabs is marked into the output; one with tabs is marked where the
// pass keeps its lines and then expanded into the output.
void take_short_way(Markup* changing, std::string_view text, size_t padding_after, unsigned held) {
  check_break();
  begin_text_line();
  if ((held & held_tab) == 0) {
    const size_t bound = marked_size_bound(*changing, text.size());
    out_commit_line(mark_line_into(*changing, text, padding_after, out_line_room(bound)));
  } else {
    const std::string_view line =
        changing != nullptr ? markup_pass(*changing, text, padding_after) : text;
    out_commit_line(expand_tabs_into(line, out_line_room(expanded_size_bound(line.size()))));
  }
  end_text_line();
}

}  // namespace

void process_text_line(std::string& line) {
  text_line_cut_short = false;
  // Each pass sees the line as the previous one left it.
  for (Markup* markup : {&bsbe_markup, &bold_markup, &ul_markup}) {
    if (markup->marker != 0) apply_markup(*markup, line);
  }
  replace_font_escapes(line);
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  expand_tabs(line);
  if (!line.empty() && line[0] == '\f') {
    end_page();
    return;
  }
  check_break();
  emit_line(line);
}

void process_text_line(std::string_view text, std::string& work, size_t padding_after) {
  // One look at the line tells whether any step of the way could change it, and if so
  // which. A markup that is off has marker 0, which is looked for as byte 0 anyway.
  const bool form_feed = !text.empty() && text[0] == '\f';
  if (bsbe_markup.marker == 0 && bold_markup.marker == 0 && ul_markup.marker == 0) {
    // Without markup, any of the three bytes means the full way, where each is looked
    // for again.
    if (form_feed || holds_any_of(text, '\0', '\t', font_marker)) {
      take_full_way(text, work, held_nul | held_tab | held_font);
      return;
    }
  } else {
    const char wanted[] = {
        '\0', '\t', font_marker, bsbe_markup.marker, bold_markup.marker, ul_markup.marker};
    unsigned held = bytes_held(text, wanted);
    // A font marker 0 turns font escapes off; it was looked for as byte 0.
    if (font_marker == 0) held &= ~held_font;
    Markup* changing = nullptr;
    const size_t changing_count = changing_markups(held, changing);
    if (changing_count + ((held & held_tab) != 0) >= 1 && changing_count <= 1 &&
        fits_short_way(changing, text, held)) {
      take_short_way(changing, text, padding_after, held);
      return;
    }
    if (held != 0 || changing_count != 0 || form_feed) {
      take_full_way(text, work, held);
      return;
    }
  }
  // No step of the way would change the line: it is written as it was read.
  check_break();
  emit_plain_line(text.data(), text.size());
}

std::string_view up_to_nul(std::string_view line) {
  const void* nul = std::memchr(line.data(), 0, line.size());
  if (nul == nullptr) return line;
  return line.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - line.data()));
}
