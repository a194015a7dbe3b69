// Every heading of an HTML page has an id of its own, made from its number; a number
// printed again (the document reset the count) takes "_2", "_3" and so on, in the
// order the headings come, however many headings the page has. A repeat never takes
// the id another heading's number gives it, and no heading's id changes when headings
// are added after it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run.h"

namespace {

// The ids of the page's headings, in order.
std::vector<std::string> heading_ids(const std::string& html) {
  std::vector<std::string> ids;
  for (size_t at = html.find("<h"); at != std::string::npos; at = html.find("<h", at + 1)) {
    if (at + 3 >= html.size() || html[at + 2] < '1' || html[at + 2] > '6') continue;
    if (html.compare(at + 3, 5, " id=\"") != 0) continue;
    const size_t begin = at + 8;
    ids.push_back(html.substr(begin, html.find('"', begin) - begin));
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
      const std::string suffix = round == 0 ? "" : "_" + std::to_string(round + 1);
      for (int n : {1, c.headings}) {
        EXPECT_EQ(ids[static_cast<size_t>(round * c.headings + n - 1)],
                  "section-" + std::to_string(n) + suffix);
      }
    }
  }
}

TEST(ExportAnchors, ARepeatNeverTakesAnotherHeadingsId) {
  // 1., 1. again, then 1.2.: the repeat must not take section-1-2, heading 1.2's id,
  // and the ids of the first headings stay when more follow.
  const auto ids_of = [](const std::vector<std::string>& numbers) {
    StructuredDocument doc;
    for (const std::string& number : numbers) {
      doc.add(StructureElement::heading, number, 1);
      doc.append(" Title");
    }
    return heading_ids(export_html(doc));
  };
  const std::vector<std::string> first = ids_of({"1.", "1.", "2."});
  EXPECT_EQ(first, (std::vector<std::string>{"section-1", "section-1_2", "section-2"}));
  const std::vector<std::string> more = ids_of({"1.", "1.", "2.", "1.2.", "1.", "1.2."});
  EXPECT_EQ(more, (std::vector<std::string>{"section-1", "section-1_2", "section-2", "section-1-2",
                                            "section-1_3", "section-1-2_2"}));
}

}  // namespace
