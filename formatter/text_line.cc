// The way of a text line from the source to the output.
#include "text_line.h"

#include <bit>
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

// What the markup settings decide for every line, worked out again only when a
// marker, a sequence or the font marker changed.
struct Plan {
  unsigned generation = 0;
  char font_marker = 0;
  char wanted[6] = {};         // the bytes looked for, in the order of the bits above
  ByteClasses classes;         // the same as classes of their halves
  unsigned meaningless = 0;    // bits of bytes that mean nothing (a font marker 0)
  unsigned on = 0;             // bit k: markup k has a marker
  unsigned sequence_bytes[3];  // the bytes markup k's sequences hold
  unsigned clean = 0;          // bit k: they hold none of them
  size_t longest_whole[3];     // the longest line markup k marks straight out
};

Plan kept_plan;

[[gnu::noinline]] void make_plan() {
  Plan& kept = kept_plan;
  kept.generation = markup_generation;
  kept.font_marker = font_marker;
  const char wanted[] = {
      '\0', '\t', font_marker, bsbe_markup.marker, bold_markup.marker, ul_markup.marker};
  std::memcpy(kept.wanted, wanted, sizeof wanted);
  kept.classes = ByteClasses(wanted);
  // A font marker 0 turns font escapes off; it is looked for as byte 0.
  kept.meaningless = font_marker == 0 ? held_font : 0;
  kept.on = 0;
  kept.clean = 0;
  for (size_t k = 0; k < 3; ++k) {
    const Markup& markup = *markups[k];
    kept.sequence_bytes[k] = find_sequence_bytes(markup);
    if (markup.marker != 0) kept.on |= 1u << k;
    if (kept.sequence_bytes[k] == 0) kept.clean |= 1u << k;
    // The longest line whose marking stays within longest_text_line.
    const size_t room = marked_size_bound(markup, 0);
    const size_t unit = marked_size_bound(markup, 1) - room;
    kept.longest_whole[k] = (longest_text_line - room) / unit;
  }
}

inline const Plan& plan() {
  if (kept_plan.generation != markup_generation || kept_plan.font_marker != font_marker) {
    make_plan();
  }
  return kept_plan;
}

unsigned sequence_bytes(const Markup& markup) {
  return plan().sequence_bytes[static_cast<size_t>(markup.kind)];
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
    const size_t readable = line.data() == text.data() ? padding_after : marked_line_padding;
    out_commit_line(
        expand_tabs_into(line, out_line_room(expanded_size_bound(line.size())), readable));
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

const ByteClasses* line_classes() {
#if defined(QX_BYTE_SHUFFLE)
  if (has_byte_shuffle &&
      (bsbe_markup.marker != 0 || bold_markup.marker != 0 || ul_markup.marker != 0)) {
    return &plan().classes;
  }
#endif
  return nullptr;
}

void process_text_line(std::string_view text, std::string& work, size_t padding_after,
                       unsigned held_classes) {
  // One look at the line tells whether any step of the way could change it, and if so
  // which. A markup that is off has marker 0, which is looked for as byte 0 anyway.
  const bool form_feed = !text.empty() && text[0] == '\f';
  if (bsbe_markup.marker == 0 && bold_markup.marker == 0 && ul_markup.marker == 0) {
    // Without markup, a line with any of the three bytes is looked at again: one with
    // tabs alone takes the short way, any other the full way.
    if (form_feed || holds_any_of(text, '\0', '\t', font_marker)) {
      const char wanted[] = {'\0', '\t', font_marker};
      unsigned held = bytes_held(text, wanted);
      if (font_marker == 0) held &= ~held_font;
      if (held == held_tab && !form_feed) {
        take_short_way(nullptr, text, padding_after, held);
      } else {
        take_full_way(text, work, held);
      }
      return;
    }
  } else {
    const Plan& settings = plan();
#if defined(QX_BYTE_SHUFFLE)
    const unsigned held =
        (held_classes != DosTextInput::not_classed  ? held_classes
         : !has_byte_shuffle                        ? bytes_held(text, settings.wanted)
         : text.size() <= 64 && padding_after >= 64 ? short_classes_held(text, settings.classes)
                                                    : classes_held(text, settings.classes)) &
        ~settings.meaningless;
#else
    const unsigned held = bytes_held(text, settings.wanted) & ~settings.meaningless;
#endif
    // The markups whose pass would change the line: on, and inside a stretch or with
    // their marker in the line.
    const unsigned active = unsigned{bsbe_markup.active} | unsigned{bold_markup.active} << 1 |
                            unsigned{ul_markup.active} << 2;
    const unsigned changing = settings.on & (active | held / held_marker);
    // The short way takes a line that at most one markup changes, with what that pass
    // puts in needing no later step, and nothing in it for a step after the tabs; no
    // form feed may come first. Without markup, the tabs alone are its work.
    const bool one_at_most = (changing & (changing - 1)) == 0;
    const bool has_work = (changing | (held & held_tab)) != 0;
    const bool after_tabs = (held & (held_nul | held_font)) != 0;
    if (one_at_most & has_work & !after_tabs & ((changing & ~settings.clean) == 0)) {
      Markup* const markup = changing != 0 ? markups[std::countr_zero(changing)] : nullptr;
      if (!form_feed_after_marker(text) &&
          (markup == nullptr ||
           text.size() <= settings.longest_whole[static_cast<size_t>(markup->kind)])) {
        take_short_way(markup, text, padding_after, held);
        return;
      }
    }
    if ((held | changing) != 0 || form_feed) {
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
