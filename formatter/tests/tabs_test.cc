// Tab expansion to 8-column stops and the 253 rule.
#include "tabs.h"

#include <gtest/gtest.h>

#include <string>

TEST(ExpandTabs, StopsAndLimit) {
  struct Case {
    std::string line;
    std::string expanded;
  } cases[] = {
      {"a\tb", "a       b"},
      {"\t", "        "},
      {"12345678\tx", "12345678        x"},
      {"1234567\t\tx", "1234567         x"},
      // Stops are counted in the output: the second tab starts in column 9, after the
      // first one's spaces, not at the 3 of the input.
      {"a\tb\tc", "a       b       c"},
      {std::string(250, 'a') + "\t", std::string(250, 'a') + "\t"},
      {std::string(245, 'a') + "\t", std::string(248, 'a').replace(245, 3, 3, ' ')},
      // The first tab that does not fit stops the expansion of all later ones.
      {std::string(240, 'a') + "\t\t\t", std::string(240, 'a') + std::string(8, ' ') + "\t\t"},
      {std::string(300, 'a') + "\t", std::string(300, 'a') + "\t"},
      {"no tabs", "no tabs"},
  };
  for (Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(expand_tabs(line), c.expanded.size());
    EXPECT_EQ(line, c.expanded) << c.line.size();
  }
}

// A line that can be read past its end is expanded sixteen bytes at a time; the tabs
// after its end are none of its own.
TEST(ExpandTabs, ReadablePastTheEndGivesTheSame) {
  const std::string lines[] = {
      "",
      "\t",
      "a\tb",
      "1234567\t\tx",
      std::string(40, '\t') + "x",  // the 253 rule within a short line
      std::string(15, 'a') + "\t" + std::string(16, 'b') + "\t" + std::string(17, 'c'),
      std::string(63, 'a') + "\t",
      std::string(64, '\t'),
  };
  for (const std::string& text : lines) {
    std::string expected = text;
    expand_tabs(expected);
    const std::string padded = text + std::string(64, '\t');
    std::string out(expanded_size_bound(text.size()), '?');
    const size_t n = expand_tabs_into(std::string_view(padded.data(), text.size()), out.data(), 64);
    EXPECT_EQ(out.substr(0, n), expected) << text.size();
  }
}
