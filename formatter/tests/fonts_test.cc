// Font file lines, font escapes and "enable".
#include "fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formatter_fixture.h"
#include "text_line.h"

namespace {

std::vector<uint8_t> on_codes(int selector) {
  const FontEntry& e = font_table[static_cast<size_t>(selector)];
  return {code_pool.begin() + e.on_start, code_pool.begin() + e.on_start + e.on_count};
}
std::vector<uint8_t> off_codes(int selector) {
  const FontEntry& e = font_table[static_cast<size_t>(selector)];
  return {code_pool.begin() + e.off_start, code_pool.begin() + e.off_start + e.off_count};
}

}  // namespace

using FontTest = FormatterTest;

TEST_F(FontTest, FontFileLines) {
  struct Case {
    const char* file;
    int selector;
    std::vector<uint8_t> on;
    std::vector<uint8_t> off;
  } cases[] = {
      {"7 27,69 27,70\n", 7, {27, 69}, {27, 70}},
      {"7\t27,69\t27,70\n", 7, {27, 69}, {27, 70}},
      {"3 27,45,  1 27,45,0\r\n", 3, {27, 45, 1}, {27, 45, 0}},
      {"9\n", 9, {0}, {0}},
      {"\n", 0, {0}, {0}},
      {"5 300,65 x 1 2 3\n", 5, {44, 65}, {0}},
      {"5 27 ,45\n", 5, {27}, {0, 45}},
      {"7 1 2\n7 3 4", 7, {3}, {4}},
      {"49 1 2\n", 49, {1}, {2}},
  };
  for (const Case& c : cases) {
    reset_fonts();
    auto stream = DosTextInput::from_bytes(c.file);
    load_font_file(*stream);
    EXPECT_EQ(font_table[static_cast<size_t>(c.selector)].on_next, 1) << c.file;
    EXPECT_EQ(on_codes(c.selector), c.on) << c.file;
    EXPECT_EQ(off_codes(c.selector), c.off) << c.file;
  }
}

TEST_F(FontTest, SelectorsOutsideTheTableAreIgnored) {
  auto stream = DosTextInput::from_bytes("50 1 2\n40000 1 2\n");
  load_font_file(*stream);
  EXPECT_TRUE(code_pool.empty());
  for (const FontEntry& e : font_table) EXPECT_EQ(e.on_next, 0);
}

TEST_F(FontTest, PoolGrowsPastItsOldSize) {
  std::string line = "1 1";
  for (int i = 0; i < 3000; ++i) line += ",2";
  line += " 3";
  for (int i = 0; i < 3000; ++i) line += ",4";
  // Font file lines are read 1023 characters at a time, so load the line directly.
  for (int i = 0; i < 3; ++i) load_font_line(line);
  EXPECT_EQ(code_pool.size(), 3u * 6002u);
  EXPECT_EQ(on_codes(1).size(), 3001u);
  EXPECT_EQ(off_codes(1).back(), 4);
}

TEST_F(FontTest, EscapesInTextLines) {
  struct Case {
    const char* commands;
    std::string line;
    std::string printed;
  } cases[] = {
      {"",
       "\xff\x07"
       "bold\xff\x07",
       "\x1b"
       "Ebold\x1b"
       "F"},
      {"", "a\xff\x03z", "az"},  // undefined entry: removed
      {"",
       "a\xff"
       "Az",
       "az"},                    // selector 65 is outside the table
      {"", "a\xff\xc8z", "az"},  // so is 200
      {"", "ab\xff", "ab\xff"},  // a marker that ends the line stays
      {".enable ~\n", "\xff\x07~\x07x~\x07",
       "\xff\x07\x1b"
       "Ex\x1b"
       "F"},
      {".enable\n", "\xff\x07x", "\xff\x07x"},
      {"", "\xff\x07\t|",
       "\x1b"
       "E      |"},  // inserted codes count as columns
  };
  for (const Case& c : cases) {
    reset_formatter();
    load_font_line("7 27,69 27,70");
    std::string text = run(std::string(c.commands) + c.line + "\n");
    EXPECT_EQ(text, default_top() + c.printed + "\n") << c.line;
  }
}

TEST_F(FontTest, FontStateLastsAcrossLines) {
  load_font_line("7 27,69 27,70");
  std::string text = run("x\xff\x07\nplain\n\xff\x07y\n");
  EXPECT_EQ(text, default_top() +
                      "x\x1b"
                      "E\nplain\n\x1b"
                      "Fy\n");
}

TEST_F(FontTest, EscapesInsideMarkedStretchAreDecorated) {
  load_font_line("7 27,69 27,70");
  std::string text = run(".ul ~ _\n~\xff\x07\n");
  // The marker is followed by a decoration byte, which selects entry 95 ('_'), out of
  // the table: the escape is removed and the selector's decoration stays.
  EXPECT_EQ(text, default_top() + "\x07_\n");
}

// Escapes that markup multiplied could take a line past any memory: codes that would
// carry it past the longest text line are left out, with their escapes.
TEST_F(FontTest, CodesStopAtTheLongestLine) {
  load_font_line("7 1,2,3,4,5,6,7,8 9");
  std::string line;
  for (size_t i = 0; i < longest_text_line / 2; ++i) line += "\xFF\x07";
  text_line_cut_short = false;
  replace_font_escapes(line);
  EXPECT_LE(line.size(), longest_text_line);
  EXPECT_GT(line.size(), longest_text_line - 16);
  EXPECT_TRUE(text_line_cut_short);
}
