// A text line whose every byte says where it came from: a character of the document
// (with the markups that decorated it and the fonts switched on around it), or a byte
// the formatter put in for the printer (a markup sequence, the second strike of a
// character, font codes). The steps of a text line build it beside the printed bytes
// when the run records the document's structure.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts.h"

// The markups that decorate a character, as its tag holds them.
constexpr uint8_t mark_bsbe = 1;       // the bs/be markup
constexpr uint8_t mark_bold = 2;       // the bold markup
constexpr uint8_t mark_underline = 4;  // the underline markup

struct ByteTag {
  bool text;        // a character of the document, not a printer code
  uint8_t marks;    // the markups that decorated it
  uint16_t source;  // a character: where it stands in the line as read
  uint32_t fonts;   // the fonts switched on where it stands: an entry of font_sets
};
inline constexpr ByteTag plain_character{true, 0, 0, 0};
inline constexpr ByteTag printer_code{false, 0, 0, 0};

// Tags of a line, in room that only grows: a line's steps rewrite them many times.
class TagBuffer {
 public:
  size_t size() const { return size_; }
  ByteTag* data() { return data_.get(); }
  const ByteTag* data() const { return data_.get(); }
  ByteTag& operator[](size_t i) { return data_[i]; }
  const ByteTag& operator[](size_t i) const { return data_[i]; }
  // Room for `n` tags, not yet set; the size is then set with resize.
  ByteTag* room(size_t n) {
    if (n > capacity_) {
      capacity_ = std::max(n, 2 * capacity_);
      data_ = std::make_unique_for_overwrite<ByteTag[]>(capacity_);
    }
    return data_.get();
  }
  void resize(size_t n) { size_ = n; }
  void swap(TagBuffer& other) {
    data_.swap(other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  std::unique_ptr<ByteTag[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

struct TaggedLine {
  std::vector<uint64_t> font_sets;  // the sets of fonts switched on, as the line goes

  // Every byte of a line of `n` bytes is a character of the document, plain, at its
  // place in the line. Most lines stay so: their tags are written out only when a step
  // is about to change the line (filled).
  void start(size_t n) {
    untouched_ = n;
    tags_.resize(0);
    font_sets.assign(1, 0);
  }
  // No step has changed the line: every byte is a character at its place, plain, in the
  // fonts of font_sets[0].
  bool untouched() const { return untouched_ > 0; }
  size_t size() const { return untouched() ? untouched_ : tags_.size(); }
  ByteTag operator[](size_t i) const {
    if (!untouched()) return tags_[i];
    ByteTag tag = plain_character;
    tag.source = static_cast<uint16_t>(i);
    return tag;
  }
  // The tags, written out, for a step that changes the line: it may swap in new ones.
  TagBuffer& filled() {
    if (untouched()) {
      ByteTag* tag = tags_.room(untouched_);
      for (size_t i = 0; i < untouched_; ++i) {
        tag[i] = plain_character;
        tag[i].source = static_cast<uint16_t>(i);
      }
      tags_.resize(untouched_);
      untouched_ = 0;
    }
    return tags_;
  }

 private:
  TagBuffer tags_;        // one per byte of the line being built, once filled
  size_t untouched_ = 0;  // the line's size while no step has changed it
};

// The fonts switched on now: those the font file defines whose on codes came last.
// Worked out again only after the table or an entry's state changed.
struct FontsOn {
  unsigned made_at_switches = 0;
  unsigned made_for_table = 0;
  uint64_t made = 0;
  bool known = false;
  uint64_t work_out();
};
extern FontsOn fonts_on;
inline uint64_t fonts_switched_on() {
  if (fonts_on.known && fonts_on.made_at_switches == font_switches &&
      fonts_on.made_for_table == font_table_revision()) {
    return fonts_on.made;
  }
  return fonts_on.work_out();
}
