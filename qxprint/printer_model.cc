#include "printer_model.h"

#include <algorithm>

namespace qxprint {

namespace {

constexpr uint32_t no_glyph = UINT32_MAX;

// The on/off parameter of ESC -, W, S ...: binary 0/1 or the digits '0'/'1'; -1 for
// anything else.
int on_off(uint8_t n) {
  if (n == 0 || n == '0') return 0;
  if (n == 1 || n == '1') return 1;
  return -1;
}

int16_t signed_word(const std::vector<uint8_t>& p) {
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

}  // namespace

PrinterModel::PrinterModel(const PrinterSettings& settings, PageSink& sink)
    : settings_(settings), sink_(sink) {
  reset();
  x_ = left_;
}

void PrinterModel::reset() {
  switch (settings_.cpi) {
    case 12:
      pitch_ = Pitch::elite;
      condensed_ = false;
      break;
    case 15:
      pitch_ = Pitch::micron;
      condensed_ = false;
      break;
    case 17:
      pitch_ = Pitch::pica;
      condensed_ = true;
      break;
    case 20:
      pitch_ = Pitch::elite;
      condensed_ = true;
      break;
    default:
      pitch_ = Pitch::pica;
      condensed_ = false;
      break;
  }
  double_width_ = one_line_wide_ = false;
  hmi_ = extra_space_ = 0;
  letter_quality_ = bold_ = double_strike_ = italic_ = underline_ = false;
  script_ = Script::none;
  colour_ = 0;
  spacing_ = settings_.line_spacing;
  // The form length of the printer's switches, as at power-on: a length set by ESC C
  // does not outlive ESC @.
  form_length_ = settings_.form_length;
  skip_ = 0;
  left_ = 0;
  right_ = settings_.carriage;
  tabs_.clear();
  for (int i = 1; i <= 32; ++i) tabs_.push_back(i * 8 * fraction(1, 10));
  vtabs_.clear();
  vtabs_set_ = false;
}

Units PrinterModel::column() const {
  switch (pitch_) {
    case Pitch::pica:
      return condensed_ ? fraction(7, 120) : fraction(1, 10);
    case Pitch::elite:
      return condensed_ ? fraction(1, 20) : fraction(1, 12);
    case Pitch::micron:
      return fraction(1, 15);  // condensed does not apply at 15 cpi
  }
  return fraction(1, 10);
}

Units PrinterModel::cell() const {
  if (hmi_ > 0) return hmi_;
  return column() * (double_width_ || one_line_wide_ ? 2 : 1);
}

Units PrinterModel::step() const {
  if (hmi_ > 0) return hmi_;
  return cell() + extra_space_ * (double_width_ || one_line_wide_ ? 2 : 1);
}

int PrinterModel::user_char_column_bytes() const {
  return script_ != Script::none || pitch_ == Pitch::micron ? 2 : 3;
}

Units PrinterModel::bottom() const {
  return skip_ > 0 && skip_ < form_length_ ? form_length_ - skip_ : form_length_;
}

void PrinterModel::ensure_page() {
  if (page_full_) {
    end_page();
    spilled_ = true;
  }
}

void PrinterModel::end_page() {
  flush_line();
  sink_.page(page_);
  page_.glyphs.clear();
  page_.rules.clear();
  ++page_.number;
  page_full_ = false;
  spilled_ = false;
  y_ = 0;
}

void PrinterModel::finish() {
  flush_line();
  if (page_full_ || !page_.glyphs.empty() || !page_.rules.empty()) end_page();
}

// Glyphs mostly come left to right, each in a place of its own. While they do, the line
// is its own index: in order of x, nothing to merge, nothing to look up. The first glyph
// that comes back to a place already passed (a BS, a CR reprint) indexes the line by
// place, and from then on every glyph is looked up there.
void PrinterModel::index_line() {
  in_order_ = false;
  next_same_x_.assign(line_.size(), no_glyph);
  first_at_x_.clear();
  for (uint32_t i = 0; i < line_.size(); ++i) first_at_x_[line_[i].x] = i;
}

// Overprinting: the glyph merges with one already at the same place on this line.
void PrinterModel::place(const Glyph& g) {
  if (in_order_) {
    if (line_.empty() || g.x > line_.back().x) {
      line_.push_back(g);
      return;
    }
    index_line();
  }
  auto found = first_at_x_.find(g.x);
  uint32_t first = found == first_at_x_.end() ? no_glyph : found->second;
  for (uint32_t i = first; i != no_glyph; i = next_same_x_[i]) {
    Glyph& e = line_[i];
    if (e.code == g.code) {  // struck twice: bold
      e.bold = true;
      e.underline |= g.underline;
      e.italic |= g.italic;
      return;
    }
  }
  for (uint32_t i = first; i != no_glyph; i = next_same_x_[i]) {
    Glyph& e = line_[i];
    if (g.code == '_' || g.code == ' ') {  // underlines what is there
      e.underline = true;
      return;
    }
    if (e.code == '_' || e.code == ' ') {  // the character comes to stand on the line
      const Units width = std::max(e.advance, g.advance);
      e = g;
      e.underline = true;
      e.advance = width;
      return;
    }
  }
  next_same_x_.push_back(first);
  first_at_x_[g.x] = static_cast<uint32_t>(line_.size());
  line_.push_back(g);
}

void PrinterModel::print_cell(uint8_t code) {
  ensure_page();
  if (x_ + cell() > right_ && x_ > left_) {
    // The character does not fit before the right margin: the printer ends the line
    // and prints it at the start of the next.
    if (!line_wrapped_) {
      ++wrapped_.lines;
      if (wrapped_.lines == 1) {
        wrapped_.first_page = page_.number;
        wrapped_.first_line = 1 + y_ / (spacing_ > 0 ? spacing_ : fraction(1, 6));
      }
    }
    one_line_wide_ = false;
    line_feed();
    line_wrapped_ = true;
    ensure_page();
  }
  if (code != ' ' || underline_) {
    Glyph g;
    g.x = x_;
    g.y = y_;
    g.width = cell();
    g.advance = step();
    g.code = code;
    g.bold = bold_ || double_strike_;
    g.italic = italic_;
    g.underline = underline_;
    g.double_width = double_width_ || one_line_wide_;
    g.script = script_;
    g.colour = colour_;
    place(g);
  }
  x_ += step();
}

void PrinterModel::on_print(uint8_t code) { print_cell(code); }

void PrinterModel::flush_line() {
  if (line_.empty()) return;
  if (!in_order_) {
    std::stable_sort(line_.begin(), line_.end(),
                     [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
  }
  bool open = false;
  for (const Glyph& g : line_) {
    if (g.code != ' ') page_.glyphs.push_back(g);
    if (!g.underline) continue;
    Rule* last = open ? &page_.rules.back() : nullptr;
    if (last != nullptr && last->y == g.y && last->colour == g.colour && g.x <= last->x1) {
      last->x1 = std::max(last->x1, g.x + g.advance);
    } else {
      page_.rules.push_back(Rule{g.x, g.x + g.advance, g.y, g.colour});
      open = true;
    }
  }
  line_.clear();
  next_same_x_.clear();
  first_at_x_.clear();
  in_order_ = true;
  line_pass_start_ = 0;
}

void PrinterModel::feed(Units distance) {
  ensure_page();
  move_down_to(y_ + distance);
  if (y_ >= bottom()) page_full_ = true;
}

// A move to another line finishes the line; a move of nothing (ESC 3 0 and LF, ESC J 0)
// leaves the paper where it was, so what is printed next strikes the same cells and
// merges with them, as after a CR.
void PrinterModel::move_down_to(Units y) {
  line_wrapped_ = false;
  if (y == y_) {
    line_pass_start_ = line_.size();
    return;
  }
  flush_line();
  y_ = y;
}

void PrinterModel::line_feed() {
  feed(spacing_);
  x_ = left_;
  one_line_wide_ = false;
}

void PrinterModel::carriage_return() {
  x_ = left_;
  line_pass_start_ = line_.size();
  if (settings_.pins == 9) one_line_wide_ = false;
  if (settings_.auto_lf) line_feed();
}

void PrinterModel::form_feed() {
  // Right after text ran past the page end, the form feed ends that same page; and
  // when only blank lines ran over onto a new page, that page is not a blank sheet.
  flush_line();
  if (spilled_ && page_.glyphs.empty() && page_.rules.empty()) {
    y_ = 0;
    spilled_ = false;
  } else {
    end_page();
  }
  x_ = left_;
  one_line_wide_ = false;
  line_wrapped_ = false;
}

// The paper does not move, and where it stands becomes the top of the form (ESC @). A
// page is one form, from one top of form to the next: the page in progress ends here
// with what is printed on it, and the new form begins the next page at its top. Blank
// paper fed before the new top is no page of its own. At the top of the page, or past
// its end (where the position is the top of the next page already), the form stays.
void PrinterModel::top_of_form_here() {
  if (y_ == 0 || page_full_) return;
  flush_line();
  if (!page_.glyphs.empty() || !page_.rules.empty()) {
    end_page();
  } else {
    y_ = 0;
    spilled_ = false;
  }
}

void PrinterModel::vertical_tab() {
  if (!vtabs_set_) return line_feed();
  if (vtabs_.empty()) return carriage_return();
  ensure_page();
  for (Units stop : vtabs_) {
    if (stop > y_ && stop < bottom()) {
      move_down_to(stop);
      x_ = left_;
      one_line_wide_ = false;
      return;
    }
  }
  form_feed();
}

void PrinterModel::cancel_line() {
  // CAN: the text since the last CR goes; what was printed before it stays.
  std::vector<Glyph> kept(line_.begin(), line_.begin() + static_cast<long>(line_pass_start_));
  line_.clear();
  next_same_x_.clear();
  first_at_x_.clear();
  in_order_ = true;
  for (const Glyph& g : kept) place(g);
  line_pass_start_ = line_.size();
}

void PrinterModel::on_control(uint8_t code) {
  switch (code) {
    case 0x08: {  // BS
      const Units back = step();
      if (x_ - back >= left_) x_ -= back;
      return;
    }
    case 0x09: {  // HT: the first stop right of the position
      for (Units stop : tabs_) {
        if (left_ + stop > x_) {
          if (left_ + stop <= right_) x_ = left_ + stop;
          return;
        }
      }
      return;
    }
    case 0x0A:
      return line_feed();
    case 0x0B:
      return vertical_tab();
    case 0x0C:
      return form_feed();
    case 0x0D:
      return carriage_return();
    case 0x0E:
      one_line_wide_ = true;
      hmi_ = 0;
      return;
    case 0x0F:
      condensed_ = true;
      hmi_ = 0;
      return;
    case 0x12:
      condensed_ = false;
      hmi_ = 0;
      return;
    case 0x14:
      one_line_wide_ = false;
      hmi_ = 0;
      return;
    case 0x18:
      return cancel_line();
    default:
      return;  // NUL, BEL, DC1, DC3, DEL
  }
}

void PrinterModel::on_command(const Command& c) {
  const std::vector<uint8_t>& p = c.params;
  const bool nine = settings_.pins == 9;
  switch (c.code) {
    case '@':
      reset();
      top_of_form_here();
      return;
    case 'E':
      bold_ = true;
      return;
    case 'F':
      bold_ = false;
      return;
    case 'G':
      double_strike_ = true;
      return;
    case 'H':
      double_strike_ = false;
      return;
    case '4':
      italic_ = true;
      return;
    case '5':
      italic_ = false;
      return;
    case '-':
      if (on_off(p[0]) >= 0) underline_ = on_off(p[0]) == 1;
      return;
    case 'W':
      if (on_off(p[0]) >= 0) {
        double_width_ = on_off(p[0]) == 1;
        if (!double_width_) one_line_wide_ = false;
        hmi_ = 0;
      }
      return;
    case 0x0E:  // ESC SO and ESC SI do what SO and SI do
    case 0x0F:
      return on_control(c.code);
    case 'S':
      if (on_off(p[0]) >= 0) script_ = on_off(p[0]) == 0 ? Script::super : Script::sub;
      return;
    case 'T':
      script_ = Script::none;
      return;
    case '!':
      pitch_ = p[0] & 1 ? Pitch::elite : Pitch::pica;
      condensed_ = p[0] & 4;
      bold_ = p[0] & 8;
      double_strike_ = p[0] & 16;
      double_width_ = p[0] & 32;
      italic_ = p[0] & 64;
      underline_ = p[0] & 128;
      one_line_wide_ = false;
      hmi_ = 0;
      return;
    case 'P':
      pitch_ = Pitch::pica;
      hmi_ = 0;
      return;
    case 'M':
      pitch_ = Pitch::elite;
      hmi_ = 0;
      return;
    case 'g':
      pitch_ = Pitch::micron;
      hmi_ = 0;
      return;
    case '0':
      spacing_ = fraction(1, 8);
      return;
    case '1':
      if (nine) spacing_ = fraction(7, 72);
      return;
    case '2':
      spacing_ = fraction(1, 6);
      return;
    case '3':
      spacing_ = nine ? fraction(p[0], 216) : fraction(p[0], 180);
      return;
    case 'A':
      spacing_ = nine ? fraction(p[0], 72) : fraction(p[0], 60);
      return;
    case '+':
      if (!nine) spacing_ = fraction(p[0], 360);
      return;
    case 'J':
      feed(nine ? fraction(p[0], 216) : fraction(p[0], 180));
      return;
    case 'j':  // reverse feed, never above the top of the form
      move_down_to(std::max<Units>(0, y_ - fraction(p[0], 216)));
      return;
    case 'f':  // m 0: n spaces; m 1: n lines; any other m: nothing
      if (p[0] == 0) {
        for (int i = 0; i < p[1]; ++i) print_cell(' ');
      } else if (p[0] == 1) {
        for (int i = 0; i < p[1]; ++i) feed(spacing_);
        one_line_wide_ = false;
      }
      return;
    case 'C': {
      // n lines (1-127) or, after NUL, n inches (1-22); other values are ignored.
      Units length = 0;
      if (p[0] != 0 && p[0] <= 127) length = p[0] * spacing_;
      if (p[0] == 0 && p.size() > 1 && p[1] >= 1 && p[1] <= 22) length = inches(p[1]);
      if (length > 0) {
        form_length_ = length;
        skip_ = 0;
        if (y_ >= bottom()) page_full_ = true;
      }
      return;
    }
    case 'N': {
      // 1 line or more, leaving some of the form; other values leave the skip as it was.
      const Units skip = p[0] * spacing_;
      if (skip > 0 && skip < form_length_) skip_ = skip;
      return;
    }
    case 'O':
      skip_ = 0;
      return;
    case 'l': {
      const Units left = p[0] * column();
      if (left < right_) {
        if (x_ <= left_ || x_ < left) x_ = left;
        left_ = left;
      }
      return;
    }
    case 'Q': {
      const Units right = p[0] * column();
      if (right > left_) right_ = right;
      return;
    }
    case 'D': {
      tabs_.clear();
      Units previous = 0;
      for (uint8_t n : p) {
        if (n == 0 || n <= previous || tabs_.size() == 32) break;
        tabs_.push_back(n * column());
        previous = n;
      }
      return;
    }
    case 'B': {
      vtabs_.clear();
      vtabs_set_ = true;
      uint8_t previous = 0;
      for (uint8_t n : p) {
        if (n == 0 || n <= previous || vtabs_.size() == 16) break;
        vtabs_.push_back(n * spacing_);
        previous = n;
      }
      return;
    }
    case '$': {
      const Units target = left_ + (p[0] + 256 * p[1]) * fraction(1, 60);
      if (target <= right_) x_ = target;
      return;
    }
    case '\\': {
      const Units unit = nine || !letter_quality_ ? fraction(1, 120) : fraction(1, 180);
      const Units target = x_ + signed_word(p) * unit;
      if (target >= left_ && target <= right_) x_ = target;
      return;
    }
    case ' ':
      extra_space_ = nine || !letter_quality_ ? fraction(p[0], 120) : fraction(p[0], 180);
      hmi_ = 0;
      return;
    case 'c': {
      const Units hmi = (p[0] + 256 * p[1]) * fraction(1, 360);
      if (hmi <= inches(3)) {
        hmi_ = hmi;
        extra_space_ = 0;  // the advance replaces the extra space for good
      }
      return;
    }
    case 'x':
      if (on_off(p[0]) >= 0) letter_quality_ = on_off(p[0]) == 1;
      return;
    case 'r':
      colour_ = p[0] <= 6 ? p[0] : 0;
      return;
    default:
      return;  // consumed with its parameters, nothing drawn
  }
}

}  // namespace qxprint
