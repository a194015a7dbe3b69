// Every heading of an HTML page has an id of its own, made from its number; a number
// printed again (the document reset the count) takes "-2", "-3" and so on, in the
// order the headings come, however many headings the page has.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "export.h"

namespace {

std::vector<std::string> heading_ids(const std::string& html) {
  std::vector<std::string> ids;
  const std::regex id("<h[1-6] id=\"([^\"]*)\"");
  for (auto m = std::sregex_iterator(html.begin(), html.end(), id); m != std::sregex_iterator();
       ++m) {
    ids.push_back((*m)[1]);
  }
  return ids;
}

TEST(ExportAnchors, NumbersPrintedAgainTakeASuffix) {
  struct Case {
    const char* name;
    int headings;  // "1." to "<headings>.", the whole count printed `rounds` times
    int rounds;
  };
  for (const Case& c : {Case{"one heading, twice", 1, 2}, Case{"a few, three times", 5, 3},
                        Case{"thousands, twice", 3000, 2}, Case{"many, eight times", 200, 8}}) {
    SCOPED_TRACE(c.name);
    StructuredDocument doc;
    for (int round = 0; round < c.rounds; ++round) {
      for (int n = 1; n <= c.headings; ++n) {
        doc.add(StructureElement::heading, std::to_string(n) + ".", 1);
        doc.append(" Title");
      }
    }
    const std::vector<std::string> ids = heading_ids(export_html(doc));
    ASSERT_EQ(ids.size(), static_cast<size_t>(c.headings * c.rounds));
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    for (int round = 0; round < c.rounds; ++round) {
      const std::string suffix = round == 0 ? "" : "-" + std::to_string(round + 1);
      for (int n : {1, c.headings}) {
        EXPECT_EQ(ids[static_cast<size_t>(round * c.headings + n - 1)],
                  "section-" + std::to_string(n) + suffix);
      }
    }
  }
}

}  // namespace
