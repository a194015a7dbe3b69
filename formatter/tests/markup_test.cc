// Markup passes and their commands.
#include "markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatter_fixture.h"
#include "text_line.h"

using MarkupTest = FormatterTest;

// Each case: the markup commands, then a text line and its printed form.
TEST_F(MarkupTest, TextLinesAfterMarkupCommands) {
  struct Case {
    const char* commands;
    const char* line;
    const char* printed;
  } cases[] = {
      {".ul ~ _\n", "a~bc~d", "ab_c_d"},
      {".bold * +\n", "x*yz*", "xy+yz+z"},
      {".bold * +\n", "x*yz", "xy+yz+z"},
      {".bs ^ <\n.be ^ >\n", "^ab^", "a<a>b<b>"},
      {".bs ^ <\n.be % >\n", "%ab%^", "a<a>b<b>^"},
      {".bold * +\n", "**", "*+*"},
      {".bold * +\n", "*a**b", "a+a*b"},
      {".bold * +\n", "a* b*", "a + b+b"},
      {".ul ~ _ \n", "~ab~", "a_ b_ "},
      {".ul ~ _\n.ul\n", "a~b~", "a~b~"},
      {".bold * ~\n.ul ~ _\n", "*a*", "aa_"},
      {".ul   ~   _\n", "~a", "a_"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    std::string text = run(std::string(c.commands) + c.line + "\n");
    EXPECT_EQ(text, default_top() + c.printed + "\n") << c.commands << c.line;
  }
}

// Lines are searched for markers 64 bytes at a time: a stretch that closes at the edge
// of a block (index 63 of a 70-character line) closes there like anywhere else.
TEST_F(MarkupTest, StretchClosesAtAnyIndex) {
  const size_t closing_at[] = {15, 16, 31, 32, 62, 63, 64, 65, 68};
  for (const size_t at : closing_at) {
    reset_formatter();
    const std::string line = "*" + std::string(at - 1, 'b') + "*" + std::string(69 - at, 'c');
    std::string printed;
    for (size_t i = 1; i < at; ++i) printed += "b+b";
    printed += std::string(69 - at, 'c');
    EXPECT_EQ(run(".bold * +\n" + line + "\n"), default_top() + printed + "\n") << at;
  }
}

TEST_F(MarkupTest, StretchGoesOnOverLinesAndCommands) {
  std::string text = run(".ul ~ _\nab~\ncd\n.lm 0\nef~g\n");
  EXPECT_EQ(text, default_top() + "ab\nc_d_\ne_f_g\n");
}

TEST_F(MarkupTest, MarkerOffKeepsActiveForLater) {
  run(".ul ~ _\na~b\n.ul\nxy\n");
  EXPECT_TRUE(ul_markup.active);
  EXPECT_EQ(ul_markup.marker(), 0);
  EXPECT_TRUE(ul_markup.first_sequence().empty());
  out.clear();
  std::string text = run(".ul ~ -\nz\n");
  EXPECT_EQ(text, default_top() + "z-\n");
}

TEST_F(MarkupTest, LongLinesAndSequencesAreKeptWhole) {
  std::string sequence(300, 's');
  std::string line(1000, 'x');
  std::string text = run(".ul ~ " + sequence + "\n~" + line + "\n");
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "x" + sequence;
  EXPECT_EQ(text, default_top() + expected + "\n");
}

// A 1023-character line inside a bs/be stretch with two 255-byte sequences: 512 bytes
// for each character, written whole.
TEST_F(MarkupTest, OneMarkupOnAFullLineIsWrittenWhole) {
  const std::string first(255, 'F');
  const std::string second(255, 'S');
  std::string printed =
      run(".bs ^ " + first + "\n.be ^ " + second + "\n^\n" + std::string(1023, 'x') + "\n");
  std::string line;
  for (int i = 0; i < 1023; ++i) line += "x" + first + "x" + second;
  // The line that opened the stretch is empty once its marker is gone; the line feed
  // after 1023 characters arrives as an empty line of its own.
  EXPECT_TRUE(printed == default_top() + "\n" + line + "\n\n");
  EXPECT_TRUE(pc_test_reports().empty());
}

// Stacked markups would grow a 1023-character line to 34 GB: the line keeps markup up
// to the longest text line, the rest of its text goes out unmarked, and it is reported.
TEST_F(MarkupTest, StackedMarkupsStopAtTheLongestLine) {
  const std::string seq(255, 's');
  std::string printed = run(".bs ^ " + seq + "\n.be ^ " + seq + "\n.bold * " + seq + "\n.ul ~ " +
                            seq + "\n~\n*\n^" + std::string(1021, 'y') + "\n");
  const size_t start = printed.rfind('\n', printed.size() - 2) + 1;
  const std::string_view line(printed.data() + start, printed.size() - 1 - start);
  EXPECT_LE(line.size(), longest_text_line);
  EXPECT_GT(line.size(), longest_text_line - 1024);
  // The rest of the line left bs/be as it was: its last character and sequences, not
  // decorated again.
  EXPECT_TRUE(line.ends_with("y" + seq + "y" + seq));
  EXPECT_EQ(pc_test_reports().size(), 1u);
  EXPECT_TRUE(pc_test_reports().back().ends_with(": Line too long for markup"));
}
