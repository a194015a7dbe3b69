// Several documents into one folder: the names of the outputs, which status is worse,
// and the progress line as it is drawn.
#include "outdir.h"

#include <gtest/gtest.h>

#include <chrono>

#include "driver.h"
#include "progress.h"

namespace {

// Each case checks that output_name drops the document's folders and its last extension, appends
// the format's extension and joins the result to the folder with one slash. For example, "out/"
// with "docs/memo.txt" and ".md" gives "out/memo.md". A dot in a folder name, as in
// "docs/v1.2/memo", is not taken for an extension, and a name that only starts with a dot,
// ".profile", keeps it.
TEST(OutputName, TheDocumentsNameWithTheFormatsExtension) {
  struct Case {
    const char* folder;
    const char* document;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"out", "memo.txt", ".prn", "out/memo.prn"},
      {"out/", "docs/memo.txt", ".md", "out/memo.md"},
      {"out", "docs/v1.2/memo", ".prn", "out/memo.prn"},
      {"out", "a.b.txt", ".html", "out/a.b.html"},
      {"out", ".profile", ".prn", "out/.profile.prn"},
      {"/tmp/x", "/home/ann/read me.txt", ".prn", "/tmp/x/read me.prn"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_name(c.folder, c.document, c.extension), c.expected) << c.document;
  }
}

TEST(WorseStatus, OutputLostThenNothingFormattedThenMessages) {
  // order runs from the least to the most severe status, so for any pair the expected result is
  // simply the later entry: exit_output_failed wins over every other status and exit_done loses to
  // all.
  const int order[] = {exit_done, exit_input_drew_messages, exit_nothing_to_do, exit_output_failed};
  for (size_t a = 0; a < std::size(order); ++a) {
    for (size_t b = 0; b < std::size(order); ++b) {
      EXPECT_EQ(worse_status(order[a], order[b]), order[a > b ? a : b]) << a << " " << b;
    }
  }
}

TEST(ProgressLine, FitsTheTerminalAndCutsTheNameAtItsStart) {
  using std::chrono::seconds;
  struct Case {
    size_t done;
    const char* current;
    long left;  // -1: not known yet
    int columns;
    const char* expected;
  };
  // The expected lines show the bar shrinking with the columns (20 cells at 80, 10 at 40, 8 at 34)
  // and a name too long for the width cut from its start behind "...". At 16 columns only the
  // count is left, and control bytes in the name appear as caret pairs.
  const Case cases[] = {
      {0, "docs/a.txt", -1, 80, "[--------------------]  0/200  docs/a.txt"},
      {57, "docs/report-17.txt", 12, 80,
       "[#####---------------]  57/200  docs/report-17.txt  0:12 left"},
      {100, "docs/a.txt", 3725, 80, "[##########----------]  100/200  docs/a.txt  1:02:05 left"},
      {57, "docs/a-very-long-folder-name/report-17.txt", 12, 40,
       "[##--------]  57/200  ...txt  0:12 left"},
      {200, "x", 0, 16, "200/200"},
      {57, "docs/\x1b]0;title\a.txt", -1, 80,
       "[#####---------------]  57/200  docs/^[]0;title^G.txt"},
      {57, "docs/caf\xc3\xa9-\xc3\xa9t\xc3\xa9.txt", -1, 34,
       "[##------]  57/200  ...-\xc3\xa9t\xc3\xa9.txt"},
  };
  // A negative left stands for no estimate, so zero seconds and false for the known flag are
  // passed, and no "left" part is expected.
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressLine::text(c.done, 200, c.current, seconds(c.left < 0 ? 0 : c.left),
                                 c.left >= 0, c.columns),
              c.expected)
        << c.current << " at " << c.columns;
  }
}

}  // namespace
