// The printer: page, print position, pitch, spacing and type styles in exact units,
// driven by what the reader finds. A line buffer merges overprinting: the same
// character struck again in the same place is bold, `_` and a character in one place
// are that character underlined, two different characters are both drawn. Each page
// goes to the sink as it ends.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "page.h"
#include "reader.h"
#include "units.h"

namespace qxprint {

struct PrinterSettings {
  int pins = 24;                        // 9 or 24: the unit of ESC 3, A, J, SP
  Units form_length = inches(11);       // page length at power-on
  Units line_spacing = fraction(1, 6);  // starting line spacing
  int cpi = 10;                         // starting pitch: 10, 12, 15, 17 or 20
  Units carriage = inches(8);           // widest line: the default right margin
  bool auto_lf = false;                 // CR also feeds a line
};

class PrinterModel : public ReaderSink {
 public:
  PrinterModel(const PrinterSettings& settings, PageSink& sink);

  void on_print(uint8_t code) override;
  void on_control(uint8_t code) override;
  void on_command(const Command& command) override;
  void on_unknown(uint64_t, const std::string&) override {}
  void on_truncated(uint64_t, const std::string&) override {}
  int user_char_column_bytes() const override;

  // The end of the input: the last page goes out if anything is on it.
  void finish();

  int pages_done() const { return page_.number - 1; }
  Units x() const { return x_; }
  Units y() const { return y_; }

  // Lines wider than the printable line, which the printer wrapped (a line counts once
  // however often it wraps), and where the first of them began: its page, and its line
  // on that page in lines of the spacing then in force, from 1.
  struct Wrapped {
    uint64_t lines = 0;
    int first_page = 0;
    int64_t first_line = 0;
  };
  const Wrapped& wrapped() const { return wrapped_; }

 private:
  enum class Pitch : uint8_t { pica, elite, micron };  // 10, 12, 15 cpi

  void reset();
  Units column() const;  // one column at the current pitch, for margins and tabs
  Units cell() const;    // width of the next character's cell
  Units step() const;    // advance: the cell and the extra space
  void index_line();
  void place(const Glyph& glyph);
  void print_cell(uint8_t code);
  void line_feed();
  void carriage_return();
  void feed(Units distance);
  void move_down_to(Units y);
  void form_feed();
  void vertical_tab();
  void top_of_form_here();
  void flush_line();
  void ensure_page();
  void end_page();
  Units bottom() const;
  void cancel_line();

  PrinterSettings settings_;
  PageSink& sink_;
  Page page_;

  // Type and pitch.
  Pitch pitch_ = Pitch::pica;
  bool condensed_ = false;
  bool double_width_ = false;   // ESC W, ESC ! bit 5
  bool one_line_wide_ = false;  // SO, ESC SO
  Units hmi_ = 0;               // ESC c advance; 0 when not set
  Units extra_space_ = 0;       // ESC SP
  bool letter_quality_ = false;
  bool bold_ = false;
  bool double_strike_ = false;
  bool italic_ = false;
  bool underline_ = false;
  Script script_ = Script::none;
  uint8_t colour_ = 0;

  // Page geometry.
  Units spacing_ = 0;
  Units form_length_ = 0;
  Units skip_ = 0;  // perforation skip
  Units left_ = 0;
  Units right_ = 0;
  std::vector<Units> tabs_;   // distances from the left margin
  std::vector<Units> vtabs_;  // from the top of the form
  bool vtabs_set_ = false;

  // Position.
  Units x_ = 0;
  Units y_ = 0;
  bool page_full_ = false;  // the position has passed the page end; the next page starts
                            // with the next thing printed or moved
  bool spilled_ = false;    // the page began by running past the end of the last one

  // The line being built: glyphs at the current y. While `in_order_`, they are in
  // order of x, one per place; after that, with a chain per x position.
  std::vector<Glyph> line_;
  bool in_order_ = true;
  std::vector<uint32_t> next_same_x_;
  std::unordered_map<Units, uint32_t> first_at_x_;
  size_t line_pass_start_ = 0;  // first glyph since the last CR (for CAN)

  Wrapped wrapped_;
  bool line_wrapped_ = false;  // the line being printed has wrapped already
};

}  // namespace qxprint
