// Styled text as Markdown emphasis, read back by a CommonMark parser (cmark): the text
// must come back exact, and every character strong or emphasized just as the writer
// says it wrote it, which is what the styles asked for or less.
#include "markdown_inline.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "characters.h"

namespace {

// A pattern, one letter per character: '.' plain, 'b' strong, 'i' emphasized, 'B' both.
std::vector<uint8_t> looks(std::string_view pattern) {
  std::vector<uint8_t> bits;
  for (char c : pattern) {
    bits.push_back(c == 'b'   ? markdown_strong
                   : c == 'i' ? markdown_emphasis
                   : c == 'B' ? markdown_strong | markdown_emphasis
                              : 0);
  }
  return bits;
}

std::string pattern_of(const std::vector<uint8_t>& bits) {
  std::string out;
  for (uint8_t b : bits) out += ".biB"[b & 3];
  return out;
}

// Text in UTF-8 with the bits of each of its bytes.
struct Read {
  std::string text;
  std::string bits;  // one pattern letter per byte of text
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Read& r) {
  return os << "\"" << r.text << "\" " << r.bits;
}

Read expected_read(std::string_view cp437, const std::vector<uint8_t>& kept) {
  Read read;
  for (size_t k = 0; k < cp437.size(); ++k) {
    const std::string& utf8 = utf8_char(static_cast<unsigned char>(cp437[k]));
    read.text += utf8;
    read.bits += std::string(utf8.size(), ".biB"[kept[k] & 3]);
  }
  return read;
}

// The paragraphs of cmark's HTML: any tag but p, em and strong is kept as text, so
// that it shows as a difference.
std::vector<Read> parse_cmark_html(const std::string& html) {
  std::vector<Read> paragraphs;
  int strong = 0;
  int em = 0;
  size_t k = 0;
  while (k < html.size()) {
    const char c = html[k];
    if (c == '<') {
      const size_t end = html.find('>', k);
      const std::string tag = html.substr(k + 1, end - k - 1);
      k = end + 1;
      if (tag == "p") {
        paragraphs.emplace_back();
      } else if (tag == "strong" || tag == "/strong") {
        strong += tag[0] == '/' ? -1 : 1;
      } else if (tag == "em" || tag == "/em") {
        em += tag[0] == '/' ? -1 : 1;
      } else if (tag != "/p") {
        if (paragraphs.empty()) paragraphs.emplace_back();
        paragraphs.back().text += "<" + tag + ">";
        paragraphs.back().bits += std::string(tag.size() + 2, '?');
      }
      continue;
    }
    std::string ch(1, c);
    size_t used = 1;
    if (c == '&') {
      const size_t end = html.find(';', k);
      const std::string name = html.substr(k, end - k + 1);
      used = name.size();
      ch = name == "&amp;"    ? "&"
           : name == "&lt;"   ? "<"
           : name == "&gt;"   ? ">"
           : name == "&quot;" ? "\""
                              : name;
    }
    k += used;
    if (c == '\n') continue;
    if (paragraphs.empty()) paragraphs.emplace_back();
    paragraphs.back().text += ch;
    paragraphs.back().bits += std::string(ch.size(), ".biB"[(strong > 0) | (em > 0) << 1]);
  }
  return paragraphs;
}

bool have_cmark() { return std::system("cmark --version >/dev/null 2>&1") == 0; }

// Each text as one paragraph through cmark.
std::vector<Read> through_cmark(const std::vector<std::string>& markdown) {
  char name[] = "/tmp/qxfmt-inline-XXXXXX";
  const int fd = mkstemp(name);
  EXPECT_GE(fd, 0);
  close(fd);
  {
    std::ofstream file(name, std::ios::binary);
    for (const std::string& text : markdown) file << text << "\n\n";
  }
  std::string html;
  FILE* pipe = popen((std::string("cmark --to html ") + name).c_str(), "r");
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) html.append(buffer, n);
  pclose(pipe);
  std::remove(name);
  return parse_cmark_html(html);
}

struct Case {
  std::string text;  // code page 437
  std::string asked;
  std::string kept;  // the bits the writer keeps
};

// Each case written, read back, and compared with what the writer kept.
void check_through_cmark(const std::vector<Case>& cases) {
  std::vector<std::string> markdown;
  std::vector<Read> expected;
  for (const Case& c : cases) {
    const MarkdownInline written = markdown_inline(c.text, looks(c.asked));
    markdown.push_back(written.text);
    expected.push_back(expected_read(c.text, written.kept));
  }
  const std::vector<Read> read = through_cmark(markdown);
  ASSERT_EQ(read.size(), cases.size());
  for (size_t k = 0; k < cases.size(); ++k) {
    EXPECT_EQ(read[k], expected[k]) << "text \"" << cases[k].text << "\" asked " << cases[k].asked
                                    << " written " << markdown[k];
  }
}

TEST(MarkdownInline, KeepsWhatCanBeWrittenAndDropsWhatCannot) {
  const std::vector<Case> cases = {
      {"a bold word", "..bbbb.....", "..bbbb....."},
      {"bold", "bbbb", "bbbb"},
      {"say it now", "...bbbb...", "....bb...."},  // spaces move out
      {"an em and strong", "...iiiiiiiBBBBBB", "...iiiiiiiBBBBBB"},
      {"em, then strong", "iiiibbbbbbbbbbb", "iii.bbbbbbbbbbb"},
      {"all of it both", "BBBBBBBBBBBBBB", "BBBBBBBBBBBBBB"},
      {"strong with em inside", "bbbbbbbbbbbbBBbbbbbbb", "bbbbbbbbbbbbBBbbbbbbb"},
      {"see (b) now", "....bbb....", "....bbb...."},
      {"a(b)c", ".bbb.", "....."},  // punctuation next to letters
      {"end.", "bbb.", "bbb."},
      {"x *star* y", "..bbbbbb..", "..bbbbbb.."},  // escaped stars inside
      {"\\back\\", "bbbbbb", "bbbbbb"},
      {"abcdef", "iiibbb", "iii..."},  // a closing and an opening would touch
      {"two  spaces", "bbbbbbbbbbb", "bbbbbbbbbbb"},
      {"# not a heading", "...............", "..............."},
      {"1. not a list", ".............", "............."},
      {"- not a bullet", "bbbbbbbbbbbbbb", "bbbbbbbbbbbbbb"},
      {"<b>&amp;</b>", "............", "............"},
      {"caf\x82 \xAEquoted\xAF", ".....bbbbbbbb", ".....bbbbbbbb"},
      {"\xFF"
       "nbsp\xFF",
       "bbbbbb", ".bbbb."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pattern_of(markdown_inline(c.text, looks(c.asked)).kept), c.kept) << c.text;
  }
  if (!have_cmark()) GTEST_SKIP() << "cmark is not installed";
  check_through_cmark(cases);
}

TEST(MarkdownInline, RandomStyledTextParsesAsWritten) {
  if (!have_cmark()) GTEST_SKIP() << "cmark is not installed";
  std::mt19937 random(20260);
  const std::string alphabet =
      "abcxyz019   .,:;!?()[]*_\\`~<>&|#-+=\"'\x82\xAD\xAE\xAF\xE1\xFA\xFF\xC4";
  std::vector<Case> cases;
  size_t asked_styled = 0;
  size_t kept_styled = 0;
  for (int n = 0; n < 4000; ++n) {
    Case c;
    const size_t length = 1 + random() % 24;
    while (c.text.size() < length) {
      // Words of letters are common, so styles that can be written are too.
      const size_t word = random() % 4 == 0 ? 1 : 1 + random() % 5;
      const bool letters = random() % 3 != 0;
      for (size_t k = 0; k < word && c.text.size() < length; ++k) {
        c.text += letters ? alphabet[random() % 6] : alphabet[random() % alphabet.size()];
      }
      if (random() % 2 == 0) c.text += ' ';
    }
    // Paragraph lines have no spaces at either end.
    while (!c.text.empty() && c.text.back() == ' ') c.text.pop_back();
    while (!c.text.empty() && c.text.front() == ' ') c.text.erase(0, 1);
    if (c.text.empty()) continue;
    char style = '.';
    for (size_t k = 0; k < c.text.size(); ++k) {
      if (random() % 4 == 0) style = ".biB"[random() % 4];
      c.asked += style;
    }
    const std::string kept = pattern_of(markdown_inline(c.text, looks(c.asked)).kept);
    for (size_t k = 0; k < kept.size(); ++k) {
      // Never styled where it was not asked for.
      const uint8_t asked = looks(c.asked)[k];
      const uint8_t got = looks(kept)[k];
      ASSERT_EQ(got & ~asked, 0) << c.text << " " << c.asked << " " << kept;
      asked_styled += asked != 0;
      kept_styled += got != 0;
    }
    cases.push_back(c);
  }
  check_through_cmark(cases);
  // Most styles survive: only runs that cannot be written are dropped.
  EXPECT_GT(kept_styled * 10, asked_styled * 6) << kept_styled << " of " << asked_styled;
}

}  // namespace
