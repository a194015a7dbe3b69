// Characters as Markdown and HTML write them, and the text of printer data.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "characters.h"

namespace {

TEST(ExportText, CodePage437BecomesUtf8WithoutControlCharacters) {
  EXPECT_EQ(utf8_text("caf\x82 \xE1\xC4\xFB"), "café ß─√");
  EXPECT_EQ(utf8_text(std::string("a\x01\x1b\x7f\tb\0c", 8)), "abc");
  EXPECT_EQ(utf8_text("a\tb", true), "a\tb");
}

TEST(ExportText, MarkdownEscapes) {
  struct Case {
    const char* text;
    bool line_start;
    const char* escaped;
  } cases[] = {
      {"a*b_c`d[e]f<g>h&i~j|k\\l", false, "a\\*b\\_c\\`d\\[e\\]f\\<g\\>h\\&i\\~j\\|k\\\\l"},
      {"# heading", true, "\\# heading"},
      {"# heading", false, "# heading"},
      {"+ item", true, "\\+ item"},
      {"- item", true, "\\- item"},
      {"---", true, "\\---"},
      {"===", true, "\\==="},
      {"> quote", true, "\\> quote"},
      {"12. item", true, "12\\. item"},
      {"3) item", true, "3\\) item"},
      {"12 items. Then", true, "12 items. Then"},
      {"a # b", true, "a # b"},
      {"\x01# b", true, "\\# b"},
      // Spaces and tabs before a marker are indentation to a reader: the marker is
      // escaped all the same (a list entry's text "\t# b" made a heading).
      {"\t# b", true, "\\# b"},
      {"  \t1. b", true, "  1\\. b"},
      {"caf\x82", true, "café"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markdown_escape(c.text, c.line_start), c.escaped) << c.text;
  }
  EXPECT_EQ(markdown_escape("1. A # B #", false, true), "1. A \\# B \\#");
}

TEST(ExportText, HtmlEscapes) {
  EXPECT_EQ(html_escape("<a href=\"x\">&amp;</a> \x82"),
            "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt; é");
}

TEST(ExportText, PrintedLines) {
  struct Case {
    std::string raw;
    std::vector<std::string> lines;
  } cases[] = {
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\ftwo", {"one", "two"}},
      {"\r\n\r\nbody\r\n\f", {"body"}},
      {"a\x1b"
       "E"
       "b\x1b"
       "F"
       "c",
       {"abc"}},
      {"a\x1b-\x01"
       "b",
       {"ab"}},                // a command with a parameter
      {"x\by_\b_z", {"x_z"}},  // the overstriking character is left out
      {"ab\b\bcd", {"ab"}},
      {"a\tb\x07\x0e"
       "c",
       {"a\tbc"}},
      {"\x1b"
       "E",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(printed_lines(c.raw), c.lines) << c.raw;
}

}  // namespace

namespace {

// The fast escapes, which look at sixteen bytes at a time, give what the character by
// character conversions give, for texts of every length and every byte.
TEST(ExportText, FastEscapesGiveTheCharacterByCharacterBytes) {
  std::mt19937 random(99);
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const size_t length = random() % 70;
    for (size_t k = 0; k < length; ++k) {
      text += random() % 3 == 0 ? static_cast<char>(random() % 256) : "abc xyz"[random() % 7];
    }
    std::string utf8;
    std::string utf8_tabs;
    for (char c : text) {
      utf8 += utf8_char(static_cast<unsigned char>(c));
      utf8_tabs += c == '\t' ? std::string("\t") : utf8_char(static_cast<unsigned char>(c));
    }
    EXPECT_EQ(utf8_text(text), utf8);
    EXPECT_EQ(utf8_text(text, true), utf8_tabs);
    std::string markdown;
    append_markdown_inline(text, &markdown);
    EXPECT_EQ(markdown, markdown_escape(text, false));
    std::string html;
    append_html_escaped(text, true, &html);
    EXPECT_EQ(html, html_escape_utf8(utf8_tabs));
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
