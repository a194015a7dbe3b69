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
