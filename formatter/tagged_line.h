// A text line whose every byte says where it came from: a character of the document
// (with the markups that decorated it and the fonts switched on around it), or a byte
// the formatter put in for the printer (a markup sequence, the second strike of a
// character, font codes). The steps of a text line build it beside the printed bytes
// when the run records the document's structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "structure.h"

struct ByteTag {
  bool text = true;    // a character of the document, not a printer code
  uint8_t marks = 0;   // the markups that decorated it
  uint32_t fonts = 0;  // the fonts switched on where it stands: an entry of font_sets
};

struct TaggedLine {
  std::vector<ByteTag> tags;        // one per byte of the line being built
  std::vector<uint64_t> font_sets;  // the sets of fonts switched on, as the line goes

  // Every byte of a line of `n` bytes is a character of the document, plain.
  void start(size_t n) {
    tags.assign(n, ByteTag{});
    font_sets.assign(1, 0);
  }
  // The characters of `printed` (the line the tags are for), with their styles, added
  // to the last element of `into`.
  void take_text(std::string_view printed, StructuredDocument& into) const;
};

// The fonts switched on now: those the font file defines whose on codes came last.
uint64_t fonts_switched_on();
