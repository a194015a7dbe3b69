// Markup passes and their commands.
#include "markup.h"

#include <gtest/gtest.h>

#include <string>

#include "formatter_fixture.h"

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

TEST_F(MarkupTest, StretchGoesOnOverLinesAndCommands) {
  std::string text = run(".ul ~ _\nab~\ncd\n.lm 0\nef~g\n");
  EXPECT_EQ(text, default_top() + "ab\nc_d_\ne_f_g\n");
}

TEST_F(MarkupTest, MarkerOffKeepsActiveForLater) {
  run(".ul ~ _\na~b\n.ul\nxy\n");
  EXPECT_TRUE(ul_markup.active);
  EXPECT_EQ(ul_markup.marker, 0);
  EXPECT_TRUE(ul_markup.first_sequence.empty());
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
