// Character markup: bs/be, bold and underline stretches decorated with printer
// sequences.
//
// The rule of a markup pass over a line: a marker flips the stretch (on or off) and
// goes, and the byte after a marker is always text, even when it is a marker itself.
// Outside a stretch a byte stays as it is. Inside one, each byte x becomes
//   underline: x, sequence
//   bold:      x, sequence, x
//   bs/be:     x, bs sequence, x, be sequence
// A stretch goes on over the end of a line and over command lines.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "fast_marking.h"

struct TaggedLine;

enum class MarkupKind { bsbe, bold, ul };

class Markup {
 public:
  explicit Markup(MarkupKind kind);

  MarkupKind kind() const { return kind_; }
  char marker() const { return marker_; }  // 0: this markup is off
  bool on() const { return marker_ != 0; }
  // bs/be: after the first copy of a byte; bold, underline: the sequence.
  const std::string& first_sequence() const { return first_; }
  // bs/be only: after the second copy.
  const std::string& second_sequence() const { return second_; }

  // The settings change only here; each change also makes again what is worked out
  // from them (the decorated byte and what the sequences hold).
  void set_first(char marker, std::string_view sequence);
  void set_second(char marker, std::string_view sequence);
  // Off, with no sequences, outside a stretch.
  void reset();

  // Derived from the settings.
  const MarkedUnit& unit() const { return unit_; }
  bool sequences_hold(char c) const { return sequence_bytes_[static_cast<unsigned char>(c)]; }
  // Goes up with every change of the settings of any markup, for what is worked out
  // from the markups together to know when to work it out again.
  static unsigned revision() { return revision_; }

  // Inside a marked stretch: what one line leaves for the next. A marker that is
  // switched off leaves it as it was.
  bool active = false;

 private:
  void settings_changed();

  MarkupKind kind_;
  char marker_ = 0;
  std::string first_;
  std::string second_;
  MarkedUnit unit_;
  std::bitset<256> sequence_bytes_;
  static inline unsigned revision_ = 0;
};

extern Markup bsbe_markup;
extern Markup bold_markup;
extern Markup ul_markup;
// The passes in the order a line goes through them.
inline constexpr std::array<Markup*, 3> markups_in_order = {&bsbe_markup, &bold_markup, &ul_markup};

void reset_markup();
// The markers and the font marker as they now stand are what converted text is never
// transliterated into (see pc/code_page.h): called whenever one of them changes.
void markers_changed();

// One pass over the line by the rule above, in place. Bytes are decorated only while
// the rest of the line, undecorated, still fits in longest_text_line; the others stay
// as they are, and text_line_cut_short is set. With `tags`, the tags of the line's
// bytes follow them: a decorated character gets the markup's mark, the bytes put in
// for the printer are no text.
void apply_markup(Markup& markup, std::string& line, TaggedLine* tags = nullptr);

void bs_command(std::string_view arg);
void be_command(std::string_view arg);
void bold_command(std::string_view arg);
void ul_command(std::string_view arg);
