// Fields, numbers, command names, argument forms and the error report.
#include "commands.h"

#include <gtest/gtest.h>

#include <string>

#include "formatter_fixture.h"
#include "page.h"
#include "pc/testing.h"

// next_field moves pos past the spaces to the field's start and returns the field's length, which
// runs up to a space, a comma or the end. A tab stays inside the field, so "ab\tc d" gives 4. At a
// comma or at the end the length is 0 and pos stays there: "3,3" from 1 gives pos 1 and length 0.
TEST(NextField, SkipsSpacesAndStopsAtSpaceCommaOrEnd) {
  struct Case {
    const char* text;
    size_t from;
    size_t pos;
    size_t length;
  } cases[] = {
      {"", 0, 0, 0},    {"   ", 0, 3, 0},     {"  12 x", 0, 2, 2}, {"3,3", 0, 0, 1},
      {"3,3", 1, 1, 0}, {"ab\tc d", 0, 0, 4}, {" hl 1", 0, 1, 2},  {"x  y", 1, 3, 1},
  };
  for (const Case& c : cases) {
    size_t pos = c.from;
    EXPECT_EQ(next_field(c.text, pos), c.length) << c.text;
    EXPECT_EQ(pos, c.pos) << c.text;
  }
}

// Digits are read until the first non-digit, and a sign is not a digit, so "-3" gives 0 and "7abc"
// gives 7. The sum wraps in 32 bits and the result is then cut to 16 bits. For example, 40000 -
// 65536 = -25536, and 4294967297 wraps to 1 in 32 bits.
TEST(ParseNumber, DecimalDigitsWithSixteenBitWrap) {
  struct Case {
    const char* field;
    int16_t value;
  } cases[] = {
      {"", 0},      {"x5", 0},         {"-3", 0},         {"42", 42},
      {"7abc", 7},  {"32767", 32767},  {"40000", -25536}, {"65538", 2},
      {"65537", 1}, {"4294967297", 1},  // the 32-bit value wraps first
  };
  for (const Case& c : cases) EXPECT_EQ(parse_number(c.field), c.value) << c.field;
}

// The result is an index into command_table, or -1. Prefixes and longer names do not match. The
// loop needs every table name to find its own index, which would fail if two names matched each
// other ignoring case.
TEST(FindCommand, WholeNameIgnoringCase) {
  EXPECT_EQ(find_command("hl"), 0);
  EXPECT_EQ(find_command("HL"), 0);
  EXPECT_EQ(find_command("Hl"), 0);
  EXPECT_EQ(find_command("sp"), 21);
  EXPECT_EQ(find_command("ENABLE"), 10);
  EXPECT_EQ(find_command("h"), -1);
  EXPECT_EQ(find_command("hlx"), -1);
  EXPECT_EQ(find_command(""), -1);
  for (int i = 0; i < command_count; ++i) EXPECT_EQ(find_command(command_table[i].name), i);
}

// Form A keeps all that follows the name, leading space included. Form B drops one comma or one
// space after the name, so ".ti  Top" keeps " Top".
TEST(CommandArgument, FormsAAndB) {
  struct Case {
    const char* line;
    size_t name_end;
    ArgForm form;
    const char* arg;
  } cases[] = {
      {".hl 1 Intro", 3, ArgForm::A, " 1 Intro"},
      {".ti,Top", 3, ArgForm::B, "Top"},
      {".ti  Top", 3, ArgForm::B, " Top"},
      {".ti", 3, ArgForm::B, ""},
      {".output", 7, ArgForm::B, ""},
      {".pg", 3, ArgForm::A, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(command_argument(c.line, c.name_end, c.form), c.arg);
}

using DispatchTest = FormatterTest;

TEST_F(DispatchTest, BadCommandsAreReportedWithTheWholeLine) {
  for (const char* line : {".", ". ", ".hl2", ".hl\t1", ".xyz 1", ".hl 0 Text", ".hl", ".sp",
                           ".sp 0", ".lm 40000", ".nmpg 40000", ".ti 12 x"}) {
    // The reports are cleared for each line, so exactly one report belongs to that line alone.
    pc_test_reset();
    run(std::string(line) + "\n");
    EXPECT_EQ(out, "") << line;
    ASSERT_EQ(pc_test_reports().size(), 1u) << line;
    // On standard error the message names the source and line.
    EXPECT_EQ(pc_test_reports()[0], std::string("doc.txt:1: Unrecognized command: ") + line);
    // The same message also shows on screen row 24.
    EXPECT_EQ(pc_test_row_text(24).substr(0, 22), "Unrecognized command: ");
  }
}

TEST_F(DispatchTest, NumbersOfThePageCommands) {
  // ".sp 65537" wraps to 1 and leaves extra_spacing at 0, just as ".sp 3" later leaves 2, one less
  // than the number. In ".fm 3,3,3,3" the first comma ends the first field, so only top_margin
  // takes 3 and the other gaps read 0.
  run(".HL 1 Intro\n.  lm 4\n.fm 3,3,3,3\n.sp 65537\n.ps 70\n.nmpg 9\n");
  EXPECT_EQ(left_margin, 4);
  EXPECT_EQ(top_margin, 3);
  EXPECT_EQ(header_gap, 0);
  EXPECT_EQ(footer_gap, 0);
  EXPECT_EQ(bottom_margin, 0);
  EXPECT_EQ(extra_spacing, 0);
  EXPECT_EQ(page_length, 70);
  EXPECT_EQ(page_number, 9);
  // ".lm" with no number sets 0, while ".sp" with no number is reported and keeps its setting, as
  // the next test shows.
  run(".sp 3\n.lm\n.fm 1 2\n");
  EXPECT_EQ(extra_spacing, 2);
  EXPECT_EQ(left_margin, 0);
  EXPECT_EQ(top_margin, 1);
  EXPECT_EQ(header_gap, 2);
  EXPECT_EQ(footer_gap, 0);
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(DispatchTest, InvalidNumberKeepsTheSetting) {
  // The 40000 wraps to a negative number and is rejected. Each rejected line adds one report.
  run(".lm 3\n.lm 40000\n.sp 2\n.sp\n");
  EXPECT_EQ(left_margin, 3);
  EXPECT_EQ(extra_spacing, 1);
  EXPECT_EQ(pc_test_reports().size(), 2u);
}

TEST_F(DispatchTest, CommaEndsTheNameAndOutputWritesRaw) {
  // The comma ends the name, so ".pg" still runs and the page number moves to 2. The output ends
  // with the form feed of that page and the raw argument with its backslash, and the bare
  // ".output" adds nothing.
  run(".pg,x\n.output ab\\c\n.output\n");
  EXPECT_EQ(page_number, 2);
  EXPECT_EQ(out.substr(out.size() - 5), "\fab\\c");
}
