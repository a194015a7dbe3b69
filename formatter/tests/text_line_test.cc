// A text line either goes straight to the output (nothing would change it) or takes
// the full way through markup, font escapes and tabs. Both must print the same.
#include "text_line.h"

#include <gtest/gtest.h>

#include <string>

#include "formatter_fixture.h"

using TextLineTest = FormatterTest;

TEST_F(TextLineTest, StraightAndFullWayPrintTheSame) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string commands;  // run before the line, the same for both ways
    std::string line;      // as read: a byte 0 ends it
  } cases[] = {
      {"plain", "", "An ordinary line of text."},
      {"empty", "", ""},
      {"a tab", "", "a\tb"},
      {"a byte 0", "", "ab\0cd"s},
      {"a byte 0 first", "", "\0.pg"s},
      {"a font escape", "", "x\xff\x01y"},
      {"escapes off", ".enable\n", "x\xff\x01y"},
      {"a form feed first", "", "\fgone"},
      {"a form feed later", "", "a\fb"},
      {"a marker elsewhere", ".bold * +\n", "no marker here"},
      {"a marker", ".bold * +\n", "a *b* c"},
      {"a stretch left open", ".ul ~ _\nx~y\n", "inside"},
      {"a stretch of a markup now off", ".ul ~ _\nx~y\n.ul\n", "after"},
      {"bs/be", ".bs ^ <\n.be ^ >\n", "p^q^r"},
      {"margin and spacing", ".lm 3\n.sp 2\n", "spaced"},
      {"a long line", "", std::string(300, 'w')},
      {"a marker after a byte 0", ".bold * +\n", "ab\0*cd*"s},
      // What one pass puts in, the passes and steps after it must see.
      {"a sequence with the next marker", ".bold * ~\n.ul ~ _\n", "a *b* c"},
      {"a sequence with a font escape", ".bold * \xff\x01\n", "a *b* c"},
      {"a sequence with a tab", ".bold * \t\n", "a *bcd* e"},
      // One markup alone is written straight into the output, sixteen bytes at a time
      // where it can.
      {"a marker, then a form feed", ".bold * +\n", "*\fab*"},
      {"a doubled marker", ".bold * +\n", "a **b* c* d"},
      {"long runs", ".ul ~ _\n", "~" + std::string(40, 'u') + "~" + std::string(37, 'p') + "~xy"},
      {"a stretch ending the line", ".bold * +\n",
       std::string(20, 'a') + "*" + std::string(20, 'b')},
      {"a nine-byte unit", ".bold * 1234567\n", "a *" + std::string(33, 'b') + "* c"},
      {"a seventeen-byte unit", ".bold * 123456789012345\n", "a *" + std::string(33, 'b') + "* c"},
      {"a unit past sixteen", ".ul ~ 12345678901234567890\n", "a ~bcd~ e"},
      {"a tab with markup on", ".bold * +\n", "a\tb"},
      {"a tab before and inside a stretch", ".bold * +\n", "a\t*b\tc* d\te"},
      {"tabs up to the limit in a stretch", ".ul ~ _\n", "~" + std::string(240, 'x') + "\t\ty~\tz"},
      {"a tab first, then a marker", ".ul ~ _\n", "\t~\fx~"},
      {"both markups on one line", ".bold * +\n.ul ~ _\n", "a *b* ~c~ d"},
      {"a stretch of one, a marker of the other", ".bold * +\nx*y\n.ul ~ _\n", "a ~b~ c"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    run(c.commands);
    out.clear();
    std::string line = c.line.substr(0, c.line.find('\0'));
    process_text_line(line);
    const std::string full_way = out;

    // As a stream gives it, and as a stream gives it with the padding after the line
    // that it promises: bytes that must not be taken for the line's.
    const std::string padded = c.line + std::string(DosTextInput::view_padding / 4, '*') +
                               std::string(DosTextInput::view_padding / 4, '~') +
                               std::string(DosTextInput::view_padding / 2, '\t');
    for (const size_t padding : {size_t{0}, DosTextInput::view_padding}) {
      reset_formatter();
      run(c.commands);
      out.clear();
      std::string work;
      process_text_line(std::string_view(padded.data(), c.line.size()), work, padding);
      EXPECT_EQ(full_way, out) << c.what << ", padding " << padding;
    }
  }
}
