// The fast ways of writing a styled line must give the bytes of the rule, in Markdown
// and in HTML, for every line: random lines of characters Markdown and HTML treat
// specially, in random styles of markup and of fonts of every role.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "html_inline.h"
#include "markdown_inline.h"

namespace {

struct RandomLines {
  std::mt19937 random{4711};
  std::array<FontRole, 50> roles{};

  RandomLines() {
    roles[1] = FontRole::bold;
    roles[2] = FontRole::underline;
    roles[3] = FontRole::other;
    roles[4] = FontRole::italic;
    roles[5] = FontRole::other;
  }

  TextStyle style() {
    TextStyle s;
    const unsigned pick = random() % 8;
    if (pick < 3) return s;  // plain is the most frequent
    s.marks = static_cast<uint8_t>(random() % 8);
    if (random() % 2 == 0) s.marks = static_cast<uint8_t>(1u << (random() % 3));
    if (random() % 3 == 0) s.fonts = uint64_t{1} << (random() % 6);
    if (random() % 6 == 0) s.fonts |= uint64_t{1} << (random() % 6);
    return s;
  }

  // A line in a few stretches of random styles, recorded in `doc`.
  StyledText line(StructuredDocument& doc) {
    static const std::string alphabet =
        "abcxyz019     .,:;!?()[]*_\\`~<>&|#-+=\"'\t\x01\x82\xAD\xAE\xAF\xFA\xFF";
    doc.add(StructureElement::text_line);
    const size_t stretches = 1 + random() % 5;
    for (size_t k = 0; k < stretches; ++k) {
      std::string text;
      const size_t length = 1 + random() % 7;
      for (size_t j = 0; j < length; ++j) {
        text += random() % 2 == 0 ? alphabet[random() % 6] : alphabet[random() % alphabet.size()];
      }
      doc.append(text, style());
    }
    return doc.elements.back().text;
  }
};

TEST(ExportFastLines, StyledLinesGiveTheRulesBytes) {
  RandomLines lines;
  StructuredDocument doc;
  for (int n = 0; n < 20000; ++n) {
    const StyledText line = lines.line(doc);
    for (bool line_start : {true, false}) {
      std::string fast;
      append_markdown_styled_line(line, lines.roles, &fast, line_start);
      EXPECT_EQ(fast, markdown_styled_line_by_rule(line, lines.roles, line_start))
          << "line \"" << line.text << "\"";
    }
    std::string fast;
    append_styled_html(line, lines.roles, fast);
    std::string rule;
    append_styled_html_by_rule(line, lines.roles, rule);
    EXPECT_EQ(fast, rule) << "line \"" << line.text << "\"";
    // A part of a line, as paragraphs cut their lines' ends.
    const StyledText part = line.slice(line.text.size() / 3, line.text.size());
    std::string fast_part;
    append_markdown_styled_line(part, lines.roles, &fast_part);
    EXPECT_EQ(fast_part, markdown_styled_line_by_rule(part, lines.roles)) << part.text;
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
