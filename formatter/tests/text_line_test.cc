// Every fast way of a text line must print what the steps print one by one. Each case
// runs its commands, then the line: once with the fast ways off (the steps), and as a
// stream gives it with and without the padding after it, with the fast ways on.
#include "text_line.h"

#include <gtest/gtest.h>

#include <string>

#include "fast_ways.h"
#include "fonts.h"
#include "formatter_fixture.h"
#include "markup.h"
#include "output.h"
#include "structure_events.h"

using TextLineTest = FormatterTest;

namespace {

// A listener that is told the text lines and keeps nothing: a run with one takes the
// steps with tags.
class TextLines : public StructureListener {
 public:
  size_t lines = 0;
  void text_line(std::string_view, const TaggedLine&, bool) override { ++lines; }
  void numbered_line(int, std::string_view, size_t, std::string_view) override {}
  void page_break() override {}
  void contents_entry(std::string_view) override {}
  void line_cut(bool) override {}
  void begin_raw_block(std::string_view) override {}
  void end_raw_block() override {}
  void finish() override {}
};

}  // namespace

TEST_F(TextLineTest, FastWaysPrintWhatTheStepsPrint) {
  using namespace std::string_literals;
  using Way = FastWay::Kind;
  struct Case {
    const char* what;
    std::string commands;    // run before the line, the same for every way
    std::string line;        // as read: a byte 0 ends it
    Way way;                 // the way taken when the padding can be read
    const char* fonts = "";  // the font file
  } cases[] = {
      {"plain", "", "An ordinary line of text.", Way::as_read},
      {"empty", "", "", Way::as_read},
      {"a tab", "", "a\tb", Way::tabs},
      {"a byte 0", "", "ab\0cd"s, Way::none},
      {"a byte 0 first", "", "\0.pg"s, Way::none},
      {"a font escape", "", "x\xff\x01y", Way::escapes},
      {"escapes off", ".enable\n", "x\xff\x01y", Way::as_read},
      // Each escape puts in the on and the off codes of its font in turn.
      {"font escapes", "", "a\xff\x01b\xff\x01c\xff\x02d\xff\x01e", Way::escapes,
       "1 27,69 27,70\n2 7\n"},
      // Fonts switched on and off within a line, each character told the fonts on.
      {"a font switched on and off twice", "",
       "a\xff\x01"
       "b\xff\x01"
       "c\xff\x01"
       "d\xff\x01"
       "e",
       Way::escapes, "1 27,69 27,70\n"},
      {"two fonts overlapping", "",
       "a\xff\x01"
       "b\xff\x02"
       "c\xff\x01"
       "d\xff\x02"
       "e",
       Way::escapes, "1 27,69 27,70\n2 27,45,1 27,45,0\n"},
      {"a selector the font file leaves out", "",
       "a\xff\x05"
       "b",
       Way::escapes, "1 27,69 27,70\n"},
      {"a font left on by the line before",
       "a\xff\x01"
       "b\n",
       "plain", Way::as_read, "1 27,69 27,70\n"},
      {"a font marker ending the line", "", "ab\xff\x01c\xff", Way::escapes, "1 27,69 27,70\n"},
      {"a selector past the table", "",
       "a\xff\x32"
       "b\xff\xfe",
       Way::escapes, "1 27,69 27,70\n"},
      {"a long line of escapes", "", std::string(40, 'e') + std::string(20, '\xff') + "\x01x",
       Way::escapes, "1 27,69 27,70\n"},
      {"escapes that leave a form feed first", "", "\xff\x01\xff\x02\fgone", Way::none},
      {"a font escape and a tab", "", "a\xff\x01b\tc", Way::none, "1 27,69 27,70\n"},
      {"a font escape in a stretch", ".ul ~ _\nx~y\n", "a\xff\x01b", Way::none},
      {"a font escape and a marker", ".bold * +\n", "a\xff\x01*b*", Way::none},
      {"codes with a tab", "", "a\xff\x01b", Way::none, "1 9 27\n"},
      {"codes with a line feed", "", "a\xff\x01b", Way::none, "1 10 27\n"},
      {"codes with a form feed", "", "\xff\x01b", Way::none, "1 12 27\n"},
      {"the font marker a marker too", ".bold * +\n.enable *\n", "a *b* c", Way::none},
      {"a form feed first", "", "\fgone", Way::none},
      {"a form feed later", "", "a\fb", Way::none},
      {"a marker elsewhere", ".bold * +\n", "no marker here", Way::as_read},
      {"a marker", ".bold * +\n", "a *b* c", Way::marked},
      {"a stretch left open", ".ul ~ _\nx~y\n", "inside", Way::marked},
      {"a stretch of a markup now off", ".ul ~ _\nx~y\n.ul\n", "after", Way::as_read},
      {"bs/be", ".bs ^ <\n.be ^ >\n", "p^q^r", Way::marked},
      {"margin and spacing", ".lm 3\n.sp 2\n", "spaced", Way::as_read},
      {"a long line", "", std::string(300, 'w'), Way::as_read},
      {"a marker after a byte 0", ".bold * +\n", "ab\0*cd*"s, Way::none},
      // What one pass puts in, the passes and steps after it must see.
      {"a sequence with the next marker", ".bold * ~\n.ul ~ _\n", "a *b* c", Way::none},
      {"a sequence with a font escape", ".bold * \xff\x01\n", "a *b* c", Way::none},
      {"a sequence with a tab", ".bold * \t\n", "a *bcd* e", Way::none},
      {"a sequence with a line feed", ".bold * \n\n", "a *bcd* e", Way::marked},
      {"a marker, then a form feed", ".bold * +\n", "*\fab*", Way::none},
      // Markers found 64 bytes at a time; the byte after a marker is text.
      {"a doubled marker", ".bold * +\n", "a **b* c* d", Way::marked},
      {"a doubled marker in a long line", ".bold * +\n",
       std::string(70, 'a') + "**b*" + std::string(10, 'c'), Way::marked},
      {"a marker ending the line", ".bold * +\n", "ab*", Way::marked},
      {"long runs", ".ul ~ _\n", "~" + std::string(40, 'u') + "~" + std::string(37, 'p') + "~xy",
       Way::marked},
      {"markers at the edges of blocks", ".ul ~ _\n",
       std::string(15, 'a') + "~" + std::string(47, 'b') + "~~" + std::string(63, 'c') + "~d",
       Way::marked},
      {"a stretch of 32 bytes", ".bold * +\n", "a*" + std::string(32, 'b') + "*c", Way::marked},
      {"a stretch of 33 bytes", ".bold * +\n", "a*" + std::string(33, 'b') + "*c", Way::marked},
      {"a stretch ending the line", ".bold * +\n",
       std::string(20, 'a') + "*" + std::string(20, 'b'), Way::marked},
      {"a nine-byte unit", ".bold * 1234567\n", "a *" + std::string(33, 'b') + "* c", Way::marked},
      {"a sixteen-byte unit", ".bold * 12345678901234\n", "a *" + std::string(70, 'b') + "* c",
       Way::marked},
      {"a seventeen-byte unit", ".bold * 123456789012345\n", "a *" + std::string(33, 'b') + "* c",
       Way::none},
      {"a unit past sixteen", ".ul ~ 12345678901234567890\n", "a ~bcd~ e", Way::none},
      {"a tab with markup on", ".bold * +\n", "a\tb", Way::tabs},
      {"a tab before and inside a stretch", ".bold * +\n", "a\t*b\tc* d\te", Way::marked_then_tabs},
      {"tabs up to the limit in a stretch", ".ul ~ _\n", "~" + std::string(240, 'x') + "\t\ty~\tz",
       Way::marked_then_tabs},
      {"a tab first, then a marker", ".ul ~ _\n", "\t~\fx~", Way::marked_then_tabs},
      {"both markups on one line", ".bold * +\n.ul ~ _\n", "a *b* ~c~ d", Way::none},
      {"a stretch of one, a marker of the other", ".bold * +\nx*y\n.ul ~ _\n", "a ~b~ c",
       Way::none},
      {"a line of the read limit", ".ul ~ _\n", "~" + std::string(1022, 'x'), Way::marked},
  };
  const auto set_up = [](const Case& c) {
    reset_formatter();
    load_font_file(*DosTextInput::from_bytes(c.fonts));
  };
  for (const Case& c : cases) {
    fast_ways_allowed = false;
    set_up(c);
    run(c.commands);
    out.clear();
    process_text_line(c.line);
    const std::string by_steps = out;

    // Told to a listener, by the steps with tags: the same printed bytes.
    TextLines told;
    set_up(c);
    run(c.commands);
    out.clear();
    structure_listener = &told;
    process_text_line(c.line);
    structure_listener = nullptr;
    EXPECT_EQ(out, by_steps) << c.what << ", told";
    fast_ways_allowed = true;

    // As a stream gives it, and as a stream gives it with the padding after the line
    // that it promises: bytes that must not be taken for the line's.
    const std::string padded = c.line + std::string(DosTextInput::view_padding / 4, '*') +
                               std::string(DosTextInput::view_padding / 4, '~') +
                               std::string(DosTextInput::view_padding / 2, '\t');
    for (const size_t padding : {size_t{0}, DosTextInput::view_padding}) {
      set_up(c);
      run(c.commands);
      out.clear();
      const std::string_view text(padded.data(), c.line.size());
      if (padding != 0) {
        EXPECT_EQ(choose_fast_way(text, padding).kind, c.way) << c.what;
      }
      process_text_line(text, padding);
      EXPECT_EQ(out, by_steps) << c.what << ", padding " << padding;
    }
  }
}

// The fast ways remember the way they chose for a kind of line until the settings
// change: lines of one kind must still print what the steps print when a stretch has
// opened or closed, or the settings have changed, between them.
TEST_F(TextLineTest, LinesOfOneKindInTurnPrintWhatTheStepsPrint) {
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"a stretch opens and closes", ".bold * +\nplain\na *b\ninside\nc* d\nplain\nx *y* z\n"},
      {"the sequence changes",
       ".bold * +\na *b* c\n.bold * ++\na *b* c\n.bold * \t\na *b* c\n.bold\na *b* c\n"},
      {"the marker changes", ".ul ~ _\na ~b~ c\n.ul * _\na ~b~ c\na *b* c\n"},
      {"a second markup comes on", ".bold * +\na *b* ~c~\n.ul ~ _\na *b* ~c~\n"},
      {"the font marker changes",
       ".bold * +\nx\xff\x01y *z*\n.enable\nx\xff\x01y *z*\n.enable *\nx\xff\x01y *z*\n"},
      {"tabs in and out of a stretch", ".ul ~ _\na\tb ~c\nd\te\nf~\tg\na\tb\n"},
  };
  for (const auto& c : cases) {
    fast_ways_allowed = false;
    reset_formatter();
    const std::string by_steps = run(c.document);
    fast_ways_allowed = true;
    reset_formatter();
    EXPECT_EQ(run(c.document), by_steps) << c.what;
  }
}

// Tabs go to the next stop of 8 counted in the line as it stands after markup and font
// escapes; a tab that would make the line longer than 253 stays a tab, and so does
// every tab after it. Each row's printed line is worked out by hand from that rule, on
// both sides of the limit, with the fast ways on and off.
TEST_F(TextLineTest, TabsAtTheLimitAndAfterFontCodes) {
  const std::string esc_e =
      "\x1b"
      "E";
  const struct {
    const char* what;
    std::string line;
    std::string printed;
    const char* fonts;
  } cases[] = {
      // 240 + tab + 4 = 245 bytes; the tab at 240 takes 8: 245 + 8 = 253, not past it.
      {"a tab that ends the line at the limit", std::string(240, 'a') + "\tbcde",
       std::string(240, 'a') + std::string(8, ' ') + "bcde", ""},
      // One byte more, 254: the tab stays.
      {"a tab one byte past the limit", std::string(240, 'a') + "\tbcdef",
       std::string(240, 'a') + "\tbcdef", ""},
      // 31 tabs and 4 bytes: before the last tab the line is 35 + 30 * 7 = 245 long, and
      // its 8 make 253.
      {"many tabs, the last one at the limit", std::string(31, '\t') + "wxyz",
       std::string(248, ' ') + "wxyz", ""},
      // With 5 bytes after them the last tab would make 254: it and nothing else stays.
      {"many tabs, the last one past the limit", std::string(31, '\t') + "vwxyz",
       std::string(240, ' ') + "\tvwxyz", ""},
      // 248 bytes: the tab at 240 would make 256 and stays; the one at 247 would take
      // 1 and fit, but stays too, since the first one stopped the expansion.
      {"the first tab that does not fit stops the rest", std::string(240, 'a') + "\tbcdefg\t",
       std::string(240, 'a') + "\tbcdefg\t", ""},
      // The escape's two codes count as columns: the tab at 3 goes to 8.
      {"a font escape before a tab",
       "\xff\x01"
       "a\tb",
       esc_e + "a" + std::string(5, ' ') + "b", "1 27,69 27,70\n"},
      // Escapes on and off before a tab: four codes, the tab at 5 takes 3.
      {"two font escapes before a tab", "\xff\x01x\xff\x01\tb",
       esc_e +
           "x\x1b"
           "F" +
           std::string(3, ' ') + "b",
       "1 27,69 27,70\n"},
      // A font code that is a tab is expanded like a typed one.
      {"a font code that is a tab", "ab\xff\x01z", "ab" + std::string(6, ' ') + "z", "1 9 27\n"},
      // The limit counts the codes too: 2 codes, 238 bytes, tab, 5 bytes = 246; the tab
      // at 240 takes 8: 254, past it.
      {"font codes count towards the limit", "\xff\x01" + std::string(238, 'a') + "\tbcdef",
       esc_e + std::string(238, 'a') + "\tbcdef", "1 27,69 27,70\n"},
  };
  for (const bool fast : {false, true}) {
    for (const auto& c : cases) {
      fast_ways_allowed = fast;
      reset_formatter();
      load_font_file(*DosTextInput::from_bytes(c.fonts));
      EXPECT_EQ(run(c.line + "\n"), default_top() + c.printed + "\n")
          << c.what << (fast ? ", fast" : ", by the steps");
    }
  }
  fast_ways_allowed = true;
}
