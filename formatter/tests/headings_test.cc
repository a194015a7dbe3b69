// Heading numbers, list entries and the contents file.
#include "headings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contents.h"
#include "formatter_fixture.h"
#include "page.h"
#include "scratch_dir.h"

using HeadingTest = FormatterTest;

// A level deeper than the last one prints 0 for each skipped level, as in "2.0.1.", and a
// shallower one clears the deeper counts, giving "2.1.". ".nmlv 1 7" keeps the level 2 count, so
// the next level 2 heading prints "7.2.". List entries count on their own and ".ls" restarts them.
// Heading text is printed as it stands, without markup, and 32767 + 1 wraps to -32768.
TEST_F(HeadingTest, NumberedLines) {
  struct Case {
    const char* commands;
    const char* printed;
  } cases[] = {
      {".hl 1 Introduction\n.hl 2 Scope\n.hl 2 Terms\n.hl 1 Design\n",
       "1. Introduction\n1.1. Scope\n1.2. Terms\n2. Design\n"},
      {".hl 1 A\n.hl 1 B\n.hl 3 Detail\n.hl 2 C\n", "1. A\n2. B\n2.0.1. Detail\n2.1. C\n"},
      {".nmlv 1 4\n.hl 1 Five\n", "5. Five\n"},
      {".hl 1 A\n.hl 2 B\n.nmlv 1 7\n.hl 2 C\n", "1. A\n1.1. B\n7.2. C\n"},
      {".hl 10 Deep\n", "0.0.0.0.0.0.0.0.0.1. Deep\n"},
      {".hl 1\n.hl 1,x\n", "1.\n2.,x\n"},
      {".le apples\n.le pears\n.ls\n.le plums\n", "1. apples\n2. pears\n1. plums\n"},
      {".le\n.le\n.le\n", "1.\n2.\n3.\n"},
      {".hl 1 *bold*\n.bold * +\n.le *x*\n", "1. *bold*\n1. *x*\n"},
      {".nmlv 1 32767\n.hl 1 Wrap\n", "-32768. Wrap\n"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    EXPECT_EQ(run(c.commands), default_top() + c.printed) << c.commands;
  }
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(HeadingTest, BadLevelsAreReportedAndChangeNothing) {
  // A level of 0, a missing level, 11, or 40000 (which wraps negative) is rejected before any
  // counter moves.
  for (const char* line : {".hl 0 Text", ".hl", ".hl 11 Text", ".hl 40000 x", ".nmlv 0 3",
                           ".nmlv 11 3", ".nmlv 1 40000"}) {
    pc_test_reset();
    reset_formatter();
    EXPECT_EQ(run(std::string(line) + "\n"), "") << line;
    EXPECT_EQ(pc_test_reports().size(), 1u) << line;
    for (int16_t counter : heading_counters) EXPECT_EQ(counter, 0) << line;
  }
}

// mkstemp leaves an empty file, and only its path is kept for ".file".
class ContentsTest : public FormatterTest {
 protected:
  void SetUp() override {
    FormatterTest::SetUp();
    char name[] = "/tmp/qxfmt-contents-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    path = name;
  }
  void TearDown() override {
    FormatterTest::TearDown();
    std::remove(path.c_str());
  }
  // The contents file is closed first so that its entries are on disk before they are read. The
  // binary read keeps the CR LF endings.
  std::string contents() {
    close_contents_file();
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string path;
};

TEST_F(ContentsTest, HeadingsAndDumpsWithTheirPages) {
  // The ".dump" before any ".file" is dropped. Each entry is its text, two spaces and the page
  // number, and the dump text keeps its leading space.
  std::string doc = ".dump lost\n.file " + path + "\n.nmpg 3\n.hl 1 Introduction\n.dump  two\n";
  // 55 more text lines fill page 3; the heading after them opens page 4.
  for (int i = 0; i < 55; ++i) doc += "t\n";
  doc += ".hl 2 Next\n";
  run(doc);
  EXPECT_EQ(contents(), "1. Introduction  3\r\n two  3\r\n1.1. Next  4\r\n");
  // The heading starts page 4 after the form feed and the top-of-page block.
  EXPECT_NE(out.find("\f\n\n \n\n\n1.1. Next\n"), std::string::npos);
}

// A contents file on a full disk loses its entries: that is reported by name when the
// file is closed. (As root the full device is a node of the test's own.)
TEST_F(ContentsTest, FileThatCannotBeWrittenIsReported) {
  // The device path behaves as a full disk, so the write error shows only when the file is closed.
  ScratchDir dir("contents-full");
  const std::string full = dir.device("full");
  run(".file " + full + "\n.hl 1 Start\n");
  EXPECT_FALSE(close_contents_file());
  EXPECT_EQ(pc_test_reports(), std::vector<std::string>{"cannot write contents file: " + full +
                                                        ": No space left on device"});
  // A second close finds no file and returns true without another report.
  EXPECT_TRUE(close_contents_file());  // nothing left open
}

TEST_F(ContentsTest, FileThatCannotBeOpenedDropsEntries) {
  run(".file " + path + "\n.dump a\n.file /nonexistent-dir/x\n.dump b\n.hl 1 c\n");
  EXPECT_FALSE(contents_file_open());
  EXPECT_EQ(contents(), "a  1\r\n");
  EXPECT_EQ(pc_test_reports(),
            std::vector<std::string>{
                "doc.txt:3: cannot create contents file: /nonexistent-dir/x: No such file or "
                "directory"});
}
