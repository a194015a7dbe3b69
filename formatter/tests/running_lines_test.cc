// "ti" and "fo": line numbers, texts and the one separating character.
#include "running_lines.h"

#include <gtest/gtest.h>

#include <string>

#include "commands.h"
#include "formatter_fixture.h"
#include "page.h"

using RunningLineTest = FormatterTest;

TEST_F(RunningLineTest, ArgumentsSetOrRemoveLines) {
  struct Case {
    const char* command;
    size_t line;
    bool enabled;
    const char* text;
  } cases[] = {
      {".ti Chapter one", 0, true, "Chapter one"},
      {".ti,Top", 0, true, "Top"},
      {".ti  Top", 0, true, " Top"},
      {".ti", 0, false, " "},
      {".ti 3", 3, false, ""},
      {".ti 2x", 2, true, ""},
      {".ti 2  Top", 2, true, " Top"},
      {".ti 2nd edition", 2, true, "d edition"},
      {".ti 9 Last", 9, true, "Last"},
      {".ti 65539 x", 3, true, "x"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    run(std::string(c.command) + "\n");
    EXPECT_EQ(header_lines[c.line].enabled, c.enabled) << c.command;
    EXPECT_EQ(header_lines[c.line].text, c.text) << c.command;
  }
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(RunningLineTest, LineNumberAboveNineIsReported) {
  // Both numbers are past 9, so each adds one report, and no footer line from 1 up ends up
  // enabled.
  run(".fo 12 x\n.fo 40000 x\n");
  EXPECT_EQ(pc_test_reports().size(), 2u);
  for (size_t i = 1; i < footer_lines.size(); ++i) EXPECT_FALSE(footer_lines[i].enabled);
}

// Lines 0 to 9 exist: the first number past them is reported like any other, and no
// line changes.
TEST_F(RunningLineTest, LineNumbersStopAtNine) {
  const struct {
    const char* command;
    bool reported;
  } commands[] = {
      {".ti 9 x", false}, {".ti 10 x", true}, {".ti 10", true}, {".ti 11 x", true},
      {".fo 9 x", false}, {".fo 10 x", true}, {".fo 10", true}, {".fo 11 x", true},
  };
  for (const auto& c : commands) {
    reset_formatter();
    // Only the reports each command adds are counted, so 9 must pass for ti and fo alike, while 10
    // is reported with or without text.
    const size_t before = pc_test_reports().size();
    run(std::string(c.command) + "\n");
    EXPECT_EQ(pc_test_reports().size() - before, c.reported ? 1u : 0u) << c.command;
  }
}

TEST_F(RunningLineTest, FooterCommandSetsFooterLines) {
  run(".fo 1 Page #\n");
  EXPECT_TRUE(footer_lines[1].enabled);
  EXPECT_EQ(footer_lines[1].text, "Page #");
  EXPECT_FALSE(header_lines[1].enabled);
}

TEST_F(RunningLineTest, LongTextsAreKeptWhole) {
  std::string text(600, 'h');
  text += "#";
  run(".fo " + text + "\n.nmpg 12345\n.pg\n");
  // The page that .pg ends must carry the 600-byte footer with "#" replaced by the page number
  // 12345 set by nmpg, right before the form feed.
  EXPECT_NE(out.find(text.substr(0, 600) + "12345\n\f"), std::string::npos);
}
