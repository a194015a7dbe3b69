// The printer model: where glyphs land after each spacing and pitch command, where
// pages end, and how overprinting merges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer_model.h"

namespace qxprint {
namespace {

class Pages : public PageSink {
 public:
  void page(const Page& p) override { pages.push_back(p); }
  std::vector<Page> pages;
};

std::vector<Page> print(const std::string& input, PrinterSettings settings = {}) {
  Pages pages;
  PrinterModel model(settings, pages);
  Reader reader(settings.pins);
  reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, model);
  reader.finish(model);
  model.finish();
  return pages.pages;
}

// The one glyph of a code on a page (the first, unless said).
const Glyph* find(const std::vector<Page>& pages, char code, size_t page = 0) {
  if (pages.size() <= page) return nullptr;
  for (const Glyph& g : pages[page].glyphs) {
    if (g.code == static_cast<uint8_t>(code)) return &g;
  }
  return nullptr;
}

std::string esc(std::string rest) { return "\x1b" + rest; }
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

struct Position {
  const char* name;
  std::string input;  // places a 'B'
  int pins;
  Units x, y;  // where B lands
};

TEST(PrinterPages, PositionsAfterSpacingAndPitchCommands) {
  const Units col = fraction(1, 10);
  const std::vector<Position> cases = {
      {"10 cpi", "AB", 24, col, 0},
      {"12 cpi", esc("M") + "AB", 24, fraction(1, 12), 0},
      {"15 cpi", esc("g") + "AB", 24, fraction(1, 15), 0},
      {"condensed 10 cpi",
       "\x0f"
       "AB",
       24, fraction(7, 120), 0},
      {"condensed 12 cpi",
       esc("M") + "\x0f"
                  "AB",
       24, fraction(1, 20), 0},
      {"condensed ends",
       "\x0f\x12"
       "AB",
       24, col, 0},
      {"master select 12 cpi", esc("!\x01") + "AB", 24, fraction(1, 12), 0},
      {"double width", esc("W1") + "AB", 24, 2 * col, 0},
      {"double width for one line",
       "\x0e"
       "A\r\nAB",
       24, col, fraction(1, 6)},
      {"DC4 ends one-line double width",
       "\x0e\x14"
       "AB",
       24, col, 0},
      {"extra space, 9 pins", esc(" \x06") + "AB", 9, col + fraction(6, 120), 0},
      {"1/6 inch lines", "A\r\nB", 24, 0, fraction(1, 6)},
      {"LF returns to the margin", "AAA\nB", 24, 0, fraction(1, 6)},
      {"1/8 inch lines", esc("0") + "A\r\nB", 24, 0, fraction(1, 8)},
      {"7/72 inch, 9 pins", esc("1") + "\nB", 9, 0, fraction(7, 72)},
      {"ESC 1 ignored, 24 pins", esc("1") + "\nB", 24, 0, fraction(1, 6)},
      {"n/180 inch, 24 pins", esc("3\x18") + "\nB", 24, 0, fraction(24, 180)},
      {"n/216 inch, 9 pins", esc("3\x18") + "\nB", 9, 0, fraction(24, 216)},
      {"n/60 inch, 24 pins", esc("A\x0c") + "\nB", 24, 0, fraction(12, 60)},
      {"n/72 inch, 9 pins", esc("A\x0c") + "\nB", 9, 0, fraction(12, 72)},
      {"n/360 inch", esc("+\x48") + "\nB", 24, 0, fraction(72, 360)},
      {"forward feed keeps the column", "A" + esc("J\x1e") + "B", 24, col, fraction(30, 180)},
      {"forward feed, 9 pins", "A" + esc("J\x1e") + "B", 9, col, fraction(30, 216)},
      {"backspace", "AA\bB", 24, col, 0},
      {"backspace at the margin", "\b\bB", 24, 0, 0},
      {"tab", "A\tB", 24, 8 * col, 0},
      {"tab stops set", esc(std::string("D\x03\x05\x00", 4)) + "A\t\tB", 24, 5 * col, 0},
      {"no tab stop left", esc(std::string("D\x03\x00", 3)) + "AAAA\tB", 24, 4 * col, 0},
      {"left margin", esc("l\x05") + "B", 24, 5 * col, 0},
      {"left margin after CR", esc("l\x05") + "AA\rB", 24, 5 * col, 0},
      {"absolute position", esc(std::string("$\x78\x00", 3)) + "B", 24, 2 * per_inch, 0},
      {"relative position", "AAA" + esc(std::string("\\\xf4\xff", 3)) + "B", 24,
       3 * col - fraction(12, 120), 0},
      {"right margin wraps", esc("Q\x03") + "AAAB", 24, 0, fraction(1, 6)},
      {"a full line then CR LF", std::string(80, 'A') + "\r\nB", 24, 0, fraction(1, 6)},
      {"a full line wraps the next", std::string(80, 'A') + "B", 24, 0, fraction(1, 6)},
      {"reset keeps the position", esc("M") + "A" + esc("@") + "AB", 24, fraction(1, 12) + col, 0},
      {"character advance", esc(bytes({'c', 72, 0})) + "AB", 24, fraction(72, 360), 0},
      // ESC c cancels ESC SP: the extra space does not come back with the pitch.
      {"advance cancels extra space", esc(" \x06") + esc(bytes({'c', 36, 0})) + esc("P") + "AB", 24,
       col, 0},
      {"extra space cancels advance", esc(bytes({'c', 72, 0})) + esc(" \x06") + "AB", 24,
       col + fraction(6, 120), 0},
      {"skip of spaces", "A" + esc(bytes({'f', 0, 3})) + "B", 24, 4 * col, 0},
      {"skip of lines keeps the column", "A" + esc(bytes({'f', 1, 2})) + "B", 24, col,
       2 * fraction(1, 6)},
      {"skip of another kind does nothing", "A" + esc(bytes({'f', 2, 2})) + "B", 24, col, 0},
      {"skip with m '1' does nothing", "A" + esc("f12") + "B", 24, col, 0},
      // ESC ( ^ prints every code as its character, control codes and DEL too; NUL has
      // none and takes no place.
      {"ESC ( ^ control codes", esc(bytes({'(', '^', 4, 0, 1, 27, 13, 0x7F})) + "B", 24, 4 * col,
       0},
      {"ESC ( ^ NUL", esc(bytes({'(', '^', 2, 0, 0, 'A'})) + "B", 24, col, 0},
      // A user-defined character of 24 pins takes 3 bytes a column, 2 in superscript,
      // subscript and at 15 cpi (where the characters are 16 dots high).
      {"ESC & 3 bytes a column", esc(bytes({'&', 0, 'A', 'A', 0, 2, 0})) + "wxyzuv" + "B", 24, 0,
       0},
      {"ESC & in superscript", esc("S0") + esc(bytes({'&', 0, 'A', 'A', 0, 2, 0})) + "wxyz" + "B",
       24, 0, 0},
      {"ESC & in subscript", esc("S1") + esc(bytes({'&', 0, 'A', 'A', 0, 2, 0})) + "wxyz" + "B", 24,
       0, 0},
      {"ESC & at 15 cpi",
       esc("g") + esc(bytes({'&', 0, 'A', 'B', 0, 1, 0})) + "wx" + bytes({0, 1, 0}) + "yz" + "B",
       24, 0, 0},
      {"ESC & after the script ends",
       esc("S0") + esc("T") + esc(bytes({'&', 0, 'A', 'A', 0, 2, 0})) + "wxyzuv" + "B", 24, 0, 0},
      {"ESC & after 15 cpi ends",
       esc("g") + esc("P") + esc(bytes({'&', 0, 'A', 'A', 0, 1, 0})) + "wxy" + "B", 24, 0, 0},
      {"ESC & after a reset",
       esc("S0") + esc("@") + esc(bytes({'&', 0, 'A', 'A', 0, 1, 0})) + "wxy" + "B", 24, 0, 0},
      {"ESC & of 9 pins in superscript",
       esc("S0") + esc(bytes({'&', 0, 'A', 'A'})) + std::string(12, 'w') + "B", 9, 0, 0},
  };
  for (const Position& c : cases) {
    PrinterSettings settings;
    settings.pins = c.pins;
    const std::vector<Page> pages = print(c.input, settings);
    const Glyph* b = find(pages, 'B');
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->x, c.x) << c.name;
    EXPECT_EQ(b->y, c.y) << c.name;
  }
}

// ESC ! n sets every mode from its bits at once: bit 0 12 cpi, bit 2 condensed, bit 5
// double width change the advance; bits 3, 4, 6 and 7 (bold, double-strike, italic,
// underline) leave it alone; a bit not set cancels its mode, and the command cancels a
// character advance set by ESC c. Each row: the bits (after what came before), and
// where the B of "AB" lands.
TEST(PrinterPages, MasterSelectBitsByTheAdvanceTheyGive) {
  const Units col = fraction(1, 10);
  const struct {
    const char* name;
    std::string before;
    int bits;
    Units x;
  } cases[] = {
      {"none", "", 0x00, col},
      {"12 cpi", "", 0x01, fraction(1, 12)},
      {"condensed", "", 0x04, fraction(7, 120)},
      {"bold", "", 0x08, col},
      {"double-strike", "", 0x10, col},
      {"double width", "", 0x20, 2 * col},
      {"italic", "", 0x40, col},
      {"underline", "", 0x80, col},
      {"12 cpi condensed", "", 0x05, fraction(1, 20)},
      {"12 cpi double width", "", 0x21, fraction(2, 12)},
      {"condensed double width", "", 0x24, fraction(14, 120)},
      {"12 cpi condensed double width", "", 0x25, fraction(2, 20)},
      {"every style bit", "", 0xD8, col},
      {"everything but proportional", "", 0xFD, fraction(2, 20)},
      {"cancels elite", esc("M"), 0x00, col},
      {"cancels condensed", "\x0f", 0x00, col},
      {"cancels double width", esc("W1"), 0x00, col},
      {"cancels a character advance", esc(bytes({'c', 72, 0})), 0x00, col},
      {"elite after condensed", "\x0f", 0x01, fraction(1, 12)},
  };
  for (const auto& c : cases) {
    const std::vector<Page> pages = print(c.before + esc(bytes({'!', c.bits})) + "AB");
    const Glyph* b = find(pages, 'B');
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_EQ(b->x, c.x) << c.name;
  }
}

std::string lines(int n, const std::string& line = "x\r\n") {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

struct Pagination {
  const char* name;
  std::string input;
  size_t pages;
  size_t glyphs_on_last;
};

TEST(PrinterPages, PageEnds) {
  const std::vector<Pagination> cases = {
      {"no input, no page", "", 0, 0},
      {"a last page without a form feed", "x", 1, 1},
      {"a last page of underlined spaces", esc("-1") + "   ", 1, 0},
      {"a trailing form feed adds no page", "x\r\n\f", 1, 1},
      {"two form feeds: a blank page", "x\f\f", 2, 0},
      {"66 lines fill a page", lines(66), 1, 66},
      {"66 lines and a form feed", lines(66) + "\f", 1, 66},
      {"the 67th line starts a page", lines(67), 2, 1},
      {"a blank line past the end and a form feed", lines(66) + "\r\n\f", 1, 66},
      {"a form feed after a page end", lines(66) + "\f\fx", 3, 1},
      {"88 lines of 1/8 inch", esc("0") + lines(88) + "\f", 1, 88},
      {"89 lines of 1/8 inch", esc("0") + lines(89) + "\f", 2, 1},
      {"page length 12 lines", esc("C\x0c") + lines(13), 2, 1},
      {"page length 2 inches", esc(std::string("C\x00\x02", 3)) + lines(13), 2, 1},
      {"page length out of range ignored",
       esc("C\x80") + esc(std::string("C\x00\x17", 3)) + lines(67), 2, 1},
      {"perforation skip of 6 lines", esc("N\x06") + lines(61), 2, 1},
      {"perforation skip off", esc("N\x06") + esc("O") + lines(61), 1, 61},
      // ESC N 0 and a skip as long as the form are out of range: the skip stays as it was.
      {"perforation skip of 0 lines", esc("N\x06") + esc(bytes({'N', 0})) + lines(61), 2, 1},
      {"perforation skip of the whole form", esc("N\x06") + esc("N\x42") + lines(61), 2, 1},
      {"perforation skip of all but a line", esc("N\x41") + lines(2), 2, 1},
      // ESC @ brings back the form length of the switches (--form-length).
      {"reset restores the form length", esc("C\x0c") + esc("@") + lines(13), 1, 13},
      {"forward feeds reaching the page end",
       "x" + esc("J\xff") + esc("J\xff") + esc("J\xff") + esc("J\xff") + esc("J\xff") +
           esc("J\xff") + esc("J\xff") + esc("J\xc3") + "y",
       2, 1},
      {"spacing past the page length", esc("A\xff") + lines(4), 2, 1},
  };
  for (const Pagination& c : cases) {
    const std::vector<Page> pages = print(c.input);
    ASSERT_EQ(pages.size(), c.pages) << c.name;
    if (!pages.empty()) {
      EXPECT_EQ(pages.back().glyphs.size(), c.glyphs_on_last) << c.name;
    }
  }
  // The line after a full page lands at the top of the next.
  const std::vector<Page> pages = print(lines(66) + "B");
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].glyphs[0].y, 0);
  EXPECT_EQ(pages[0].glyphs.back().y, 65 * fraction(1, 6));
}

// Where the baseline of a glyph lands, and the top of the form after ESC @. Text hangs
// from the print position: its baseline is 20/180 inch below it on 24 pins, 7/72 inch
// on 9; superscript and subscript, two-thirds high, stand in the upper and the lower
// two-thirds of the head's 24/180 (9/72) inch. ESC @ feeds no paper and makes the
// position the top of the form: the page runs on a form length from there, and the
// next page's first line is at that page's top. Each row: the input, the pins, and the
// page (from 0) and the baseline there of the one B.
TEST(PrinterPages, BaselineAndTopOfForm) {
  const Units line = fraction(1, 6);
  const Units base24 = fraction(20, 180), base9 = fraction(7, 72);
  const struct {
    const char* name;
    std::string input;
    int pins;
    size_t page;
    Units baseline;
  } cases[] = {
      {"first line, 24 pins", "B", 24, 0, base24},
      {"first line, 9 pins", "B", 9, 0, base9},
      {"third line at 6 lpi", "A\r\nA\r\nB", 24, 0, 2 * line + base24},
      {"second line at 8 lpi, 9 pins", esc("0") + "A\r\nB", 9, 0, fraction(1, 8) + base9},
      {"ESC J 30/216, 9 pins", esc("J\x1e") + "B", 9, 0, fraction(30, 216) + base9},
      {"superscript, 24 pins", esc("S0") + "B", 24, 0, fraction(40, 540)},
      {"subscript, 24 pins", esc("S1") + "B", 24, 0, fraction(8, 180) + fraction(40, 540)},
      {"superscript, 9 pins", esc("S0") + "B", 9, 0, fraction(14, 216)},
      {"subscript, 9 pins", esc("S1") + "B", 9, 0, fraction(3, 72) + fraction(14, 216)},
      {"ESC T ends the script", esc("S1") + esc("T") + "B", 24, 0, base24},
      {"ESC @ at the top of the form", esc("@") + lines(66) + "B", 24, 1, base24},
      {"ESC @ ten lines down over blank paper: the form begins the page",
       lines(10, "\r\n") + esc("@") + lines(65) + "B", 24, 0, 65 * line + base24},
      {"ESC @ ten lines down under text: the new form is the next page",
       lines(10) + esc("@") + lines(65) + "B", 24, 1, 65 * line + base24},
      {"ESC @ ten lines down, 9 pins: a whole form", lines(10) + esc("@") + lines(66) + "B", 9, 2,
       base9},
      {"ESC @ after ESC C: a whole form from the position",
       esc("C\x0c") + lines(5) + esc("@") + lines(66) + "B", 24, 2, base24},
      {"ESC @ past a restored length", esc("C\x7f") + lines(70) + esc("@") + "B", 24, 1, base24},
      {"ESC @ past the end of the page", lines(66) + esc("@") + "B", 24, 1, base24},
      {"ESC @ past the end, then FF: no blank page", lines(66) + esc("@") + "\fB", 24, 1, base24},
      {"ESC @ on the first line: the same page", "A" + esc("@") + "B", 24, 0, base24},
      {"ESC @ a form down again: no page longer than a form",
       esc("@") + lines(60) + "A" + esc("@") + lines(60) + "B", 24, 1, 60 * line + base24},
      {"vertical tabs from the new top", lines(3) + esc("@") + esc(bytes({'B', 2, 0})) + "\vB", 24,
       1, 2 * line + base24},
      {"perforation skip before the new top's next",
       lines(10) + esc("@") + esc("N\x06") + lines(60) + "B", 24, 2, base24},
  };
  for (const auto& c : cases) {
    PrinterSettings settings;
    settings.pins = c.pins;
    const std::vector<Page> pages = print(c.input, settings);
    const Glyph* b = find(pages, 'B', c.page);
    if (b == nullptr) {
      ADD_FAILURE() << c.name << ": no B on page " << c.page + 1 << " of " << pages.size();
      continue;
    }
    EXPECT_EQ(b->y + baseline_below_position(b->script, c.pins), c.baseline) << c.name;
  }
}

struct Overprint {
  const char* name;
  std::string input;
  std::string codes;  // the glyphs of the page, left to right
  std::string bold;   // 'b' for a bold glyph, '.' otherwise
  std::string underline;
};

TEST(PrinterPages, OverprintingMerges) {
  const std::vector<Overprint> cases = {
      {"the same character twice by BS", "A\bA", "A", "b", "."},
      {"the same character by a CR reprint", "AB\rAB", "AB", "bb", ".."},
      {"a word struck three times", "ab\b\bab\b\bab", "ab", "bb", ".."},
      {"underscore after the character", "A\b_", "A", ".", "u"},
      {"underscore before the character", "_\bA", "A", ".", "u"},
      {"underscores by a CR reprint", "AB\r__", "AB", "..", "uu"},
      {"bold and underlined", "A\bA\b_", "A", "b", "u"},
      {"different characters are both drawn", "A\bB", "AB", "..", ".."},
      {"a reprint in the middle of the line", "ABC\r B", "ABC", ".b.", "..."},
      {"text goes on after an overprint", "AB\bBCD\b\b\bB", "ABCD", ".b..", "...."},
      {"a later character overprints an earlier", "A  D\r   D\r_", "AD", ".b", "u."},
      {"a gap filled by a reprint", "A C\r B", "ABC", "...", "..."},
      {"bold by command", esc("E") + "A" + esc("F") + "B", "AB", "b.", ".."},
      {"double-strike is bold", esc("G") + "A", "A", "b", "."},
      {"underline by command", esc("-1") + "A" + esc(std::string("-\x00", 2)), "A", ".", "u"},
      {"underline off by '0'", esc("-1") + "A" + esc("-0") + "B", "AB", "..", "u."},
      {"master select bold underline", esc("!\x88") + "A", "A", "b", "u"},
      {"cancel removes the text since CR", "AB\rCD\x18", "AB", "..", ".."},
      // A line feed of nothing leaves the paper where it was: the cells are struck again.
      {"struck again after a feed of nothing", esc(bytes({'3', 0})) + "AB\nAB", "AB", "bb", ".."},
      {"underlined after a feed of nothing", esc(bytes({'3', 0})) + "AB\n__", "AB", "..", "uu"},
      {"struck again after ESC J 0", "A\b" + esc(bytes({'J', 0})) + "A", "A", "b", "."},
      {"cancel after a feed of nothing", esc(bytes({'3', 0})) + "AB\nCD\x18", "AB", "..", ".."},
  };
  for (const Overprint& c : cases) {
    const std::vector<Page> pages = print(c.input);
    ASSERT_EQ(pages.size(), 1u) << c.name;
    std::string codes, bold, underline;
    for (const Glyph& g : pages[0].glyphs) {
      codes += static_cast<char>(g.code);
      bold += g.bold ? 'b' : '.';
      underline += g.underline ? 'u' : '.';
    }
    EXPECT_EQ(codes, c.codes) << c.name;
    EXPECT_EQ(bold, c.bold) << c.name;
    EXPECT_EQ(underline, c.underline) << c.name;
  }
}

// An underline joins across spaces, not across a tab's gap.
TEST(PrinterPages, UnderlineRules) {
  const Units col = fraction(1, 10);
  std::vector<Page> pages = print(esc("-1") + "A B" + esc("-0") + " C");
  ASSERT_EQ(pages[0].rules.size(), 1u);
  EXPECT_EQ(pages[0].rules[0].x0, 0);
  EXPECT_EQ(pages[0].rules[0].x1, 3 * col);

  pages = print(esc("-1") + "A\tB");
  ASSERT_EQ(pages[0].rules.size(), 2u);
  EXPECT_EQ(pages[0].rules[0].x1, col);
  EXPECT_EQ(pages[0].rules[1].x0, 8 * col);
}

TEST(PrinterPages, ScriptsAndStyles) {
  std::vector<Page> pages = print(esc("S0") + "a" + esc("S\x01") + "b" + esc("T") + "c" + esc("4") +
                                  "d" + esc("r\x05") + "e");
  ASSERT_EQ(pages[0].glyphs.size(), 5u);
  EXPECT_EQ(pages[0].glyphs[0].script, Script::super);
  EXPECT_EQ(pages[0].glyphs[1].script, Script::sub);
  EXPECT_EQ(pages[0].glyphs[2].script, Script::none);
  EXPECT_TRUE(pages[0].glyphs[3].italic);
  EXPECT_EQ(pages[0].glyphs[4].colour, 5);
  // Scripts keep the fixed advance.
  EXPECT_EQ(pages[0].glyphs[1].x, fraction(1, 10));
}

struct Wrapping {
  const char* name;
  std::string input;
  PrinterModel::Wrapped want;  // lines, first page, first line
};

// Lines wider than the printable line: counted once each, however often they wrap, and
// the place of the first.
TEST(PrinterPages, WrappedLines) {
  const std::string wide = std::string(81, 'w') + "\r\n";
  const std::vector<Wrapping> cases = {
      {"a full line", std::string(80, 'A') + "\r\n" + std::string(80, 'A'), {0, 0, 0}},
      {"one character too many", lines(3) + wide, {1, 1, 4}},
      {"a line wrapped twice", std::string(200, 'A'), {1, 1, 1}},
      {"a line reprinted after CR", std::string(90, 'A') + "\r" + std::string(90, 'B'), {1, 1, 1}},
      {"three lines, the first on page 2",
       lines(66 + 13) + wide + "x\r\n" + wide + wide,
       {3, 2, 14}},
      {"after a form feed", "x\f" + lines(4) + wide, {1, 2, 5}},
      {"lines of 1/8 inch", esc("0") + lines(9) + wide, {1, 1, 10}},
      {"the right margin", esc("Q\x03") + "AAAA", {1, 1, 1}},
      {"double width", esc("W1") + std::string(41, 'A'), {1, 1, 1}},
      {"one-line double width ends",
       "\x0e" + std::string(40, 'A') + "\r\n" + std::string(80, 'A'),
       {0, 0, 0}},
      {"condensed", "\x0f" + std::string(137, 'A') + "\r\n" + std::string(138, 'A'), {1, 1, 2}},
      {"a skip of spaces", "A" + esc(bytes({'f', 0, 80})), {1, 1, 1}},
      {"a tab past the margin does not wrap", std::string(79, 'A') + "\t\t", {0, 0, 0}},
  };
  for (const Wrapping& c : cases) {
    Pages pages;
    PrinterModel model({}, pages);
    Reader reader;
    reader.feed({reinterpret_cast<const uint8_t*>(c.input.data()), c.input.size()}, model);
    reader.finish(model);
    model.finish();
    EXPECT_EQ(model.wrapped().lines, c.want.lines) << c.name;
    EXPECT_EQ(model.wrapped().first_page, c.want.first_page) << c.name;
    EXPECT_EQ(model.wrapped().first_line, c.want.first_line) << c.name;
  }
}

// Extremes end in bounded work and sound pages.
TEST(PrinterPages, Extremes) {
  // A million backspaces at the margin, then a character.
  std::vector<Page> pages = print(std::string(1000000, '\b') + "A");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].glyphs[0].x, 0);
  // One long line wraps at the right margin onto pages.
  pages = print(std::string(80 * 66 * 3, 'x'));
  EXPECT_EQ(pages.size(), 3u);
  // Zero line spacing never ends a page; the largest spacings do at every line.
  pages = print(esc(std::string("3\x00", 2)) + lines(1000));
  EXPECT_EQ(pages.size(), 1u);
  pages = print(esc("C\x7f") + esc("A\xff") + lines(5));
  EXPECT_EQ(pages.size(), 1u);
}

}  // namespace
}  // namespace qxprint
