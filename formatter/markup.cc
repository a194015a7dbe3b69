// Markup settings, the markup pass and the commands that define them.
#include "markup.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <vector>

#include "fonts.h"
#include "pc/code_page.h"
#include "tagged_line.h"
#include "text_line.h"

Markup bsbe_markup(MarkupKind::bsbe);
Markup bold_markup(MarkupKind::bold);
Markup ul_markup(MarkupKind::ul);

Markup::Markup(MarkupKind kind) : kind_(kind) { settings_changed(); }

void Markup::set_first(char marker, std::string_view sequence) {
  marker_ = marker;
  first_.assign(sequence);
  settings_changed();
}

void Markup::set_second(char marker, std::string_view sequence) {
  marker_ = marker;
  second_.assign(sequence);
  settings_changed();
}

void Markup::settings_changed() {
  ++revision_;
  // Only bs/be has a second sequence; underline writes the byte once.
  const std::string_view second = kind_ == MarkupKind::bsbe ? second_ : std::string_view();
  unit_ = MarkedUnit(kind_ != MarkupKind::ul, first_, second);
  sequence_bytes_.reset();
  for (const char c : first_) sequence_bytes_.set(static_cast<unsigned char>(c));
  for (const char c : second) sequence_bytes_.set(static_cast<unsigned char>(c));
}

void Markup::reset() {
  marker_ = 0;
  first_.clear();
  second_.clear();
  active = false;
  settings_changed();
}

void reset_markup() {
  for (Markup* markup : markups_in_order) markup->reset();
}

namespace {

// The pass itself: `out` is told, byte by byte of the line, what becomes of it.
// keep(i): byte i stays as it is; decorate(i, first, twice, second): byte i, the first
// sequence, and for bold and bs/be the byte again and the second sequence.
template <typename Out>
void mark_line(Markup& markup, std::string_view line, Out& out) {
  const size_t unit_size = markup.unit().size;
  const bool twice = markup.kind() != MarkupKind::ul;
  const std::string_view second =
      markup.kind() == MarkupKind::bsbe ? markup.second_sequence() : std::string_view();
  bool after_marker = false;
  for (size_t i = 0; i < line.size(); ++i) {
    // A marker flips the stretch and goes; the byte after it is text, even a marker.
    if (line[i] == markup.marker() && !after_marker) {
      markup.active = !markup.active;
      after_marker = true;
      continue;
    }
    after_marker = false;
    if (!markup.active) {
      out.keep(i);
      continue;
    }
    // Decorated only while the rest of the line, undecorated, still fits.
    if (out.size() + unit_size + (line.size() - i - 1) > longest_text_line) {
      text_line_cut_short = true;
      out.keep(i);
      continue;
    }
    out.decorate(i, markup.first_sequence(), twice, second);
  }
}

// The marked line's bytes.
struct MarkedBytes {
  std::string_view line;
  std::string& out;
  size_t size() const { return out.size(); }
  void keep(size_t i) { out += line[i]; }
  void decorate(size_t i, std::string_view first, bool twice, std::string_view second) {
    out += line[i];
    out += first;
    if (twice) {
      out += line[i];
      out += second;
    }
  }
};

// The marked line's bytes and their tags, written into room for the longest the line
// can become.
struct MarkedTags {
  MarkedBytes bytes;
  const TagBuffer& in;
  ByteTag* out;
  uint8_t mark;
  size_t size() const { return bytes.size(); }
  void keep(size_t i) {
    bytes.keep(i);
    *out++ = in[i];
  }
  void decorate(size_t i, std::string_view first, bool twice, std::string_view second) {
    bytes.decorate(i, first, twice, second);
    ByteTag tag = in[i];
    tag.marks |= mark;
    *out++ = tag;
    out = std::fill_n(out, first.size() + (twice ? 1 + second.size() : 0), printer_code);
  }
};

uint8_t mark_of(MarkupKind kind) {
  switch (kind) {
    case MarkupKind::bsbe:
      return mark_bsbe;
    case MarkupKind::bold:
      return mark_bold;
    case MarkupKind::ul:
      return mark_underline;
  }
  return 0;
}

std::string marked;  // the line being rebuilt
TagBuffer marked_tags;

}  // namespace

void apply_markup(Markup& markup, std::string& line, TaggedLine* tags) {
  // Outside a stretch, a line without the marker stays as it is.
  if (!markup.active && line.find(markup.marker()) == std::string::npos) return;
  marked.clear();
  MarkedBytes bytes{line, marked};
  if (tags == nullptr) {
    mark_line(markup, line, bytes);
  } else {
    // Decorations stop where the line would pass the longest a text line may be.
    const size_t most =
        std::min(line.size() * markup.unit().size, std::max(line.size(), longest_text_line));
    MarkedTags both{bytes, tags->filled(), marked_tags.room(most), mark_of(markup.kind())};
    mark_line(markup, line, both);
    marked_tags.resize(static_cast<size_t>(both.out - marked_tags.data()));
    tags->filled().swap(marked_tags);
  }
  line.swap(marked);
}

namespace {

// Reads "marker, spaces, sequence" from a command argument. Without a marker the
// markup is off and the sequence empty.
template <typename Set>
void read_marker_and_sequence(std::string_view arg, Set set) {
  size_t pos = 0;
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  if (pos >= arg.size()) {
    set(0, std::string_view());
    return;
  }
  const char marker = arg[pos++];
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  set(marker, arg.substr(pos));
  markers_changed();
}

}  // namespace

void markers_changed() {
  std::bitset<256> bytes;
  for (char marker :
       {font_marker, bsbe_markup.marker(), bold_markup.marker(), ul_markup.marker()}) {
    if (marker != 0) bytes.set(static_cast<uint8_t>(marker));
  }
  set_meaningful_bytes(bytes);
}

void bs_command(std::string_view arg) {
  read_marker_and_sequence(arg, [](char m, std::string_view s) { bsbe_markup.set_first(m, s); });
}

void be_command(std::string_view arg) {
  read_marker_and_sequence(arg, [](char m, std::string_view s) { bsbe_markup.set_second(m, s); });
}

void bold_command(std::string_view arg) {
  read_marker_and_sequence(arg, [](char m, std::string_view s) { bold_markup.set_first(m, s); });
}

void ul_command(std::string_view arg) {
  read_marker_and_sequence(arg, [](char m, std::string_view s) { ul_markup.set_first(m, s); });
}
