// Characters as Markdown and HTML write them, and the text of printer data.
#include "export_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code page 437 bytes become their UTF-8 characters, for example 0x82 becomes é and 0xC4 becomes
// ─. Control bytes, byte 0 included, are dropped without ending the text. A true second argument
// keeps the tab.
TEST(ExportText, CodePage437BecomesUtf8WithoutControlCharacters) {
  EXPECT_EQ(utf8_text("caf\x82 \xE1\xC4\xFB"), "café ß─√");
  EXPECT_EQ(utf8_text(std::string("a\x01\x1b\x7f\tb\0c", 8)), "abc");
  EXPECT_EQ(utf8_text("a\tb", true), "a\tb");
}

// Control bytes are dropped before the line-start check, so "\x01# b" still escapes its "#".
// Digits followed by ". " or ") " are escaped as a list marker, but "12 items." is not.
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
      {"caf\x82", true, "café"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markdown_escape(c.text, c.line_start), c.escaped) << c.text;
  }
  // With the third argument set, every "#" is escaped wherever it stands, while "1." is left
  // alone.
  EXPECT_EQ(markdown_escape("1. A # B #", false, true), "1. A \\# B \\#");
}

TEST(ExportText, HtmlEscapes) {
  // An existing "&amp;" is escaped again, and 0x82 still becomes é.
  EXPECT_EQ(html_escape("<a href=\"x\">&amp;</a> \x82"),
            "&lt;a href=&quot;x&quot;&gt;&amp;amp;&lt;/a&gt; é");
}

// Lines end at CR LF or form feed, and empty lines give no entry. ESC drops itself and the byte
// after it, and ESC "-" drops one more parameter byte. A backspace drops itself and the next byte,
// so "ab\b\bcd" keeps "ab".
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
