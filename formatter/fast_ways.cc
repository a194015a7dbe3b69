// The fast ways of a text line, and the choice between them.
//
// One look at the line, sixteen or thirty-two bytes at a time, tells which of the bytes
// the steps act on it holds: byte 0, the tab, the font marker and the markers. Then:
// - a line none of the steps would change is written as it was read;
// - a line with only tabs has them expanded straight into the output;
// - a line that only one markup pass changes is marked straight into the output (see
//   fast_marking.cc), or, with tabs, marked into a buffer and expanded into the output;
// - a line whose only change is its font escapes has them replaced straight into the
//   output, while no code holds a byte a later step acts on.
// A line with a byte 0, or that two passes change, or whose sequences hold bytes a
// later step acts on, or with both font escapes and tabs or markup, takes the steps one
// by one.
//
// A line no longer than a source gives (1023 bytes) that can be read 64 bytes past its
// end (every line, as a stream gives them) has its way decided by nothing but which of
// those bytes it holds and which stretches are open. While the settings stay the same,
// the way for each of these kinds of line is chosen once and remembered for the next
// line of that kind.
#include "fast_ways.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "byte_scan.h"
#include "driver.h"
#include "fast_marking.h"
#include "fonts.h"
#include "markup.h"
#include "output.h"
#include "tabs.h"
#include "text_line.h"

bool fast_ways_allowed = true;

namespace {

// The bytes looked for, in the order of the classes' bits.
enum : unsigned { nul_bit = 1, tab_bit = 2, font_bit = 4, marker_bits = 8 };

// Which of the bytes the steps act on a line holds. A markup that is off has marker 0
// and is found with byte 0. (Kept as the bits the look gave, so that they stay in a
// register.)
class LineBytes {
 public:
  explicit LineBytes(unsigned held) : held_(held) {}
  bool nul() const { return (held_ & nul_bit) != 0; }
  bool tab() const { return (held_ & tab_bit) != 0; }
  // A font marker 0 turns font escapes off.
  bool font_marker() const { return (held_ & font_bit) != 0 && ::font_marker != 0; }
  // The marker of markup k, in the order of markups_in_order.
  bool marker(size_t k) const { return (held_ & (marker_bits << k)) != 0; }

  // A number for each set of bytes held, below `sets`.
  static constexpr size_t sets = marker_bits << 3;
  size_t number() const { return held_; }

 private:
  unsigned held_;
};

// The stretches open when a line starts, in the order of markups_in_order.
class OpenStretches {
 public:
  OpenStretches() {
    for (size_t k = 0; k < 3; ++k) number_ |= size_t{markups_in_order[k]->active} << k;
  }
  bool open(size_t k) const { return (number_ & (size_t{1} << k)) != 0; }

  // A number for each set of open stretches, below `sets`.
  static constexpr size_t sets = 8;
  size_t number() const { return number_; }

 private:
  size_t number_ = 0;
};

// The way for one kind of line, once chosen: `known` is false until then.
struct RememberedWay {
  bool known = false;
  FastWay::Kind kind = FastWay::none;
  Markup* markup = nullptr;
};

// What the choice works out from the markup settings, the font marker and the font
// table. It is worked out again whenever they are not the ones it was made for.
struct Settings {
  char font_marker = 0;
  unsigned markup_revision = 0;
  unsigned font_table_revision = 0;
  bool operator==(const Settings&) const = default;
};

Settings settings_now() { return {font_marker, Markup::revision(), font_table_revision()}; }

struct WorkedOut {
  Settings made_for;
  char wanted[6] = {};  // the bytes looked for, in the order of the bits above
  ByteClasses classes;  // the same as classes
  bool sequences_need_no_later_step[3] = {};
  bool font_codes_need_no_later_step = false;
  size_t most_font_codes = 0;  // of any escape
  // The ways chosen for lines, by the bytes they hold and the stretches open.
  RememberedWay remembered_ways[LineBytes::sets][OpenStretches::sets];
};

// What the pass puts in needs no later step: its sequences hold no byte 0, tab, line
// feed, font marker or marker.
bool sequences_need_no_later_step(const Markup& markup) {
  for (const char c : {'\0', '\t', '\n', font_marker}) {
    if (markup.sequences_hold(c)) return false;
  }
  for (const Markup* other : markups_in_order) {
    if (markup.sequences_hold(other->marker())) return false;
  }
  return true;
}

// What the font escapes put in needs no later step: no code is a tab or a line feed,
// nor a form feed, which could become the line's first byte.
bool font_codes_need_no_later_step() {
  for (const uint8_t code : code_pool) {
    if (code == '\t' || code == '\n' || code == '\f') return false;
  }
  return true;
}

size_t most_font_codes() {
  size_t most = 0;
  for (const FontEntry& entry : font_table) {
    most = std::max<size_t>(most, std::max(entry.on_count, entry.off_count));
  }
  return most;
}

WorkedOut kept;

[[gnu::noinline]] void work_out(const Settings& now) {
  kept.made_for = now;
  const char wanted[] = {
      '\0', '\t', font_marker, bsbe_markup.marker(), bold_markup.marker(), ul_markup.marker()};
  std::memcpy(kept.wanted, wanted, sizeof wanted);
  kept.classes = ByteClasses(wanted);
  for (size_t k = 0; k < 3; ++k) {
    kept.sequences_need_no_later_step[k] = sequences_need_no_later_step(*markups_in_order[k]);
  }
  kept.font_codes_need_no_later_step = font_codes_need_no_later_step();
  kept.most_font_codes = most_font_codes();
  for (auto& ways : kept.remembered_ways) {
    for (RememberedWay& way : ways) way = RememberedWay{};
  }
}

inline WorkedOut& worked_out() {
  const Settings now = settings_now();
  if (!(kept.made_for == now)) work_out(now);
  return kept;
}

bool any_markup_on() { return bsbe_markup.on() || bold_markup.on() || ul_markup.on(); }

LineBytes bytes_in(std::string_view text, size_t readable_past_end, bool markup_on,
                   const WorkedOut& settings) {
  unsigned held = 0;
  if (!markup_on) {
    const char wanted[] = {'\0', '\t', font_marker};
    held = bytes_held(text, wanted);
  } else {
#if defined(QX_BYTE_SHUFFLE)
    if (!has_byte_shuffle) {
      held = bytes_held(text, settings.wanted);
    } else if (text.size() <= 64 && readable_past_end >= 64) {
      held = short_classes_held(text, settings.classes);
    } else {
      held = classes_held(text, settings.classes);
    }
#else
    (void)readable_past_end;
    held = bytes_held(text, settings.wanted);
#endif
  }
  return LineBytes(held);
}

// The markup pass changes the line: the markup is on, and the line is inside one of its
// stretches or holds its marker.
bool changes_line(const Markup& markup, bool stretch_open, bool marker_held) {
  return markup.on() && (stretch_open || marker_held);
}

// The markup passes that change the line: how many, and the last of them.
struct ChangingPasses {
  size_t count = 0;
  size_t last = 0;
};

ChangingPasses changing_passes(const LineBytes& bytes, const OpenStretches& open) {
  ChangingPasses passes;
  for (size_t k = 0; k < 3; ++k) {
    if (changes_line(*markups_in_order[k], open.open(k), bytes.marker(k))) {
      ++passes.count;
      passes.last = k;
    }
  }
  return passes;
}

// The fast marking stores units of up to MarkedUnit::largest_fast bytes whole, and
// takes lines it marks whole within the longest text line.
bool fast_marking_takes(const Markup& markup, size_t length) {
  const size_t size = markup.unit().size;
  // A product, not a quotient: a division on every line costs more than its test.
  return size <= MarkedUnit::largest_fast &&
         length * size <= longest_text_line - fast_marking_slack;
}

// The line could start with a form feed once the steps are done: a form feed first, or
// second after a marker that goes.
bool may_start_with_form_feed(std::string_view text) {
  return (!text.empty() && text[0] == '\f') || (text.size() > 1 && text[1] == '\f');
}

// Escapes that put in nothing could leave any form feed of the line first.
bool escapes_may_uncover_form_feed(std::string_view text) {
  return std::memchr(text.data(), '\f', text.size()) != nullptr;
}

// The bytes a line of `length` bytes may become once its escapes are replaced.
size_t escapes_size_bound(size_t length) { return length * (1 + kept.most_font_codes); }

// The fast replacement takes lines it never cuts short: whole within the longest text
// line however many codes each escape puts in.
bool fast_escapes_take(const WorkedOut& settings, size_t length) {
  return settings.font_codes_need_no_later_step &&
         length * (1 + settings.most_font_codes) <= longest_text_line;
}

// A marked line with tabs, before they are expanded; it can be read
// fast_marking_slack bytes past its end.
std::vector<char> marked;

// The way for a line that holds `bytes` and starts with the stretches `open`.
RememberedWay way_for(const LineBytes& bytes, const OpenStretches& open, size_t length,
                      size_t readable_past_end, const WorkedOut& settings) {
  RememberedWay way;
  way.known = true;
  if (bytes.nul()) return way;
  const ChangingPasses passes = changing_passes(bytes, open);
  if (bytes.font_marker()) {
    if (passes.count == 0 && !bytes.tab() && fast_escapes_take(settings, length)) {
      way.kind = FastWay::escapes;
    }
  } else if (passes.count == 0) {
    way.kind = bytes.tab() ? FastWay::tabs : FastWay::as_read;
  } else if (passes.count == 1 && readable_past_end >= fast_marking_reads_past_end &&
             settings.sequences_need_no_later_step[passes.last] &&
             fast_marking_takes(*markups_in_order[passes.last], length)) {
    way.kind = bytes.tab() ? FastWay::marked_then_tabs : FastWay::marked;
    way.markup = markups_in_order[passes.last];
  }
  return way;
}

// A line whose way is remembered: no longer than a source gives, readable 64 bytes
// past its end. The way chosen for the longest of them is the way for all.
constexpr size_t remembered_line_limit = read_limit - 1;
bool way_remembered(std::string_view text, size_t readable_past_end) {
  return text.size() <= remembered_line_limit && readable_past_end >= 64;
}

// The escapes replaced by the rule of replace_font_escapes, into `out`, which has room
// for escapes_size_bound(text.size()) bytes; returns the length written.
size_t replace_escapes_into(std::string_view text, char* out) {
  const char* p = text.data();
  const size_t n = text.size();
  char* w = out;
  size_t i = 0;  // the first byte not yet written
  for (;;) {
    const void* found = std::memchr(p + i, font_marker, n - i);
    const size_t at =
        found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - p) : n;
    std::memcpy(w, p + i, at - i);
    w += at - i;
    // The end of the line, or a marker ending it, which stays.
    if (at + 1 >= n) {
      if (at < n) *w++ = p[at];
      break;
    }
    const auto selector = static_cast<uint8_t>(p[at + 1]);
    if (selector < font_count) {
      FontEntry& entry = font_table[selector];
      const bool on = entry.on_next != 0;
      const size_t count = on ? entry.on_count : entry.off_count;
      if (count > 0) {
        std::memcpy(w, code_pool.data() + (on ? entry.on_start : entry.off_start), count);
      }
      w += count;
      entry.on_next = on ? 0 : 1;
      ++font_switches;
    }
    i = at + 2;
  }
  return static_cast<size_t>(w - out);
}

// Kept apart from the other ways, which are the ones the plain lines take.
[[gnu::noinline]] void write_escapes_replaced(std::string_view text) {
  out_commit_line(replace_escapes_into(text, out_line_room(escapes_size_bound(text.size()))));
}

}  // namespace

FastWay choose_fast_way(std::string_view text, size_t readable_past_end) {
  FastWay way;
  way.readable_past_end = readable_past_end;
  if (!fast_ways_allowed || may_start_with_form_feed(text)) return way;
  // Most lines of most documents: no markup on, and none of the three bytes that
  // could change the line.
  const bool markup_on = any_markup_on();
  if (!markup_on && !holds_any_of(text, '\0', '\t', font_marker)) {
    way.kind = FastWay::as_read;
    return way;
  }
  WorkedOut& settings = worked_out();
  const LineBytes bytes = bytes_in(text, readable_past_end, markup_on, settings);
  const OpenStretches open;
  RememberedWay chosen;
  if (way_remembered(text, readable_past_end)) {
    RememberedWay& remembered = settings.remembered_ways[bytes.number()][open.number()];
    if (!remembered.known) {
      remembered = way_for(bytes, open, remembered_line_limit, readable_past_end, settings);
    }
    chosen = remembered;
  } else {
    chosen = way_for(bytes, open, text.size(), readable_past_end, settings);
  }
  if (chosen.kind == FastWay::escapes && escapes_may_uncover_form_feed(text)) return way;
  way.kind = chosen.kind;
  way.markup = chosen.markup;
  return way;
}

void write_by_fast_way(const FastWay& way, std::string_view text) {
  // The ways of most lines in a switch of few cases, which the compiler makes a chain
  // of tests (the way of plain lines first) rather than a jump through a table.
  switch (way.kind) {
    case FastWay::as_read:
      out_write_line(text.data(), text.size());
      return;
    case FastWay::tabs: {
      char* room = out_line_room(expanded_size_bound(text.size()));
      out_commit_line(expand_tabs_into(text, room, way.readable_past_end));
      return;
    }
    case FastWay::marked: {
      const size_t bound = text.size() * way.markup->unit().size + fast_marking_slack;
      out_commit_line(mark_fast(*way.markup, text, out_line_room(bound)));
      return;
    }
    case FastWay::marked_then_tabs: {
      const size_t bound = text.size() * way.markup->unit().size + fast_marking_slack;
      if (marked.size() < bound) marked.resize(bound);
      const size_t length = mark_fast(*way.markup, text, marked.data());
      char* room = out_line_room(expanded_size_bound(length));
      out_commit_line(expand_tabs_into({marked.data(), length}, room, marked.size() - length));
      return;
    }
    default:
      break;
  }
  if (way.kind == FastWay::escapes) write_escapes_replaced(text);
}
