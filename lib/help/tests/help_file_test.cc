/*
 * Tests for finding the help file, reading its topic count and reading topics, using files that
 * help_file_builder lays out in a scratch directory. The fixture's open writes QX.HLP and opens it
 * the way the programs do. Its entries returns the first entry_count entries of one HelpTopic
 * reused across reads, so entries past the count can be checked for clearing.
 */
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/video.h"
#include "dos/bdos.h"
#include "help_file_builder.h"
#include "help_state_test.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

class HelpFileTest : public HelpStateTest {
 protected:
  // Writes the help file and opens it as the programs do.
  void open(const std::string& bytes) {
    dir_.write("QX.HLP", bytes);
    open_help_file();
    ASSERT_GT(help_handle, 0);
  }

  std::vector<std::string> entries(int16_t t) {
    read_help_topic(t, &topic_);
    // topic_ is reused, so entries left from a longer earlier topic must have been cleared by
    // read_help_topic.
    return {topic_.entries.begin(), topic_.entries.begin() + topic_.entry_count};
  }

  ScratchDir dir_{"help"};
  HelpTopic topic_;
};

TEST_F(HelpFileTest, FindsFileThroughQxdirThenCurrentDirectory) {
  std::string tools = "C:\\" + dir_.dos_dir() + "\\TOOLS";
  struct Case {
    const char* name;
    const char* qxdir;  // nullptr: not set
    bool in_tools;
    bool in_current;
    int16_t count;  // -1: no help file
  };
  const std::string with_backslash = tools + "\\";
  // A QXDIR ending in a backslash takes the name as is, and any other QXDIR gets one added. A
  // relative QXDIR is qualified against the current directory. If the QXDIR file fails, QX.HLP in
  // the current directory is tried. Without QXDIR, the tools directory is never searched.
  const Case cases[] = {
      {"qxdir ending in a backslash", with_backslash.c_str(), true, true, 7},
      {"qxdir without the backslash", tools.c_str(), true, false, 7},
      {"relative qxdir", "tools", true, false, 7},
      {"no file in qxdir", tools.c_str(), false, true, 3},
      {"qxdir names nothing", "C:\\NO\\SUCH", false, true, 3},
      {"qxdir unset", nullptr, false, true, 3},
      {"qxdir unset, file only in tools", nullptr, true, false, -1},
      {"no file anywhere", tools.c_str(), false, false, -1},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_.path() / "tools");
    std::filesystem::remove(dir_.path() / "QX.HLP");
    std::filesystem::create_directories(dir_.path() / "tools");
    if (c.in_tools) dir_.write("tools/qx.hlp", help_file(std::vector<TopicBytes>(7)));
    if (c.in_current) dir_.write("QX.HLP", help_file(std::vector<TopicBytes>(3)));
    if (c.qxdir) {
      setenv("QXDIR", c.qxdir, 1);
    } else {
      unsetenv("QXDIR");
    }
    // If a handle from the previous case stayed above 0, the current-directory fallback would be
    // skipped. help_count is written only after a two-byte read succeeds.
    help_handle = 0;
    help_count = 0;

    open_help_file();
    if (c.count < 0) {
      EXPECT_LE(help_handle, 0) << c.name;
      EXPECT_EQ(help_count, 0) << c.name;
    } else {
      EXPECT_GT(help_handle, 0) << c.name;
      EXPECT_EQ(help_count, c.count) << c.name;
    }
    // bdos_open reports only a bad mode, so opens that fail here leave no report.
    EXPECT_TRUE(pc_test_reports().empty()) << c.name;
    if (help_handle > 0) bdos_close(help_handle);
  }
}

TEST_F(HelpFileTest, TopicCountNeedsTwoBytes) {
  struct Case {
    std::string bytes;
    int16_t count;
  };
  // Empty and one-byte files leave the count at 0. The bytes 02 01 are little-endian, giving
  // 0x0102, or 258.
  const Case cases[] = {
      {"", 0},
      {std::string(1, '\x05'), 0},
      {std::string(2, '\0'), 0},
      {"\x02\x01", 0x0102},
  };
  for (const Case& c : cases) {
    help_handle = 0;
    help_count = 0;
    open(c.bytes);
    EXPECT_EQ(help_count, c.count) << c.bytes.size() << " bytes";
    bdos_close(help_handle);
  }
}

TEST_F(HelpFileTest, ReadsTitleAndLinesOfATopic) {
  // With 23 lines there is no 0xFF. The loop stops at entry 24, so byte 24, 0x07 here or 0xFF in
  // no_end, is never read as a line length.
  TopicBytes twenty_three = topic("All", std::vector<std::string>(23, "line"), 0x07);
  TopicBytes no_end = topic("Full", std::vector<std::string>(23, "ln"));
  no_end.lengths[24] = 0xFF;
  const std::string long_title(255, 'T');
  std::vector<TopicBytes> topics = {
      topic("Title only", {}),  twenty_three, no_end, topic(long_title, {"a"}),
      topic("", {"", "x", ""}),
  };
  open(help_file(topics));
  ASSERT_EQ(help_count, 5);

  struct Case {
    int16_t t;
    std::vector<std::string> entries;
  };
  std::vector<std::string> all = {"All"};
  all.insert(all.end(), 23, "line");
  std::vector<std::string> full = {"Full"};
  full.insert(full.end(), 23, "ln");
  // A 255-byte title is read in full because the title's length byte is never taken as the end
  // marker. Empty entries still count. Topic 0 is read again last to check that earlier, longer
  // topics leave nothing behind.
  const Case cases[] = {
      {0, {"Title only"}}, {1, all}, {2, full}, {3, {long_title, "a"}}, {4, {"", "", "x", ""}},
      {0, {"Title only"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entries(c.t), c.entries) << "topic " << c.t;
    for (int i = topic_.entry_count; i < help_max_entries; ++i) {
      EXPECT_TRUE(topic_.entries[i].empty()) << "topic " << c.t << " entry " << i;
    }
  }
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(HelpFileTest, TopicsBeyond1129AreReachable) {
  std::vector<TopicBytes> topics;
  for (int t = 0; t < 1200; ++t) topics.push_back(topic("T" + std::to_string(t), {"x"}));
  open(help_file(topics));
  ASSERT_EQ(help_count, 1200);
  // A record sits at 2 + 29 x t. 29 x 1129 = 32741 still fits in 16 signed bits, but 29 x 1130 =
  // 32770 does not, so these topics test the 32-bit arithmetic.
  for (int t : {0, 1129, 1130, 1150, 1199}) {
    EXPECT_EQ(entries(static_cast<int16_t>(t)),
              (std::vector<std::string>{"T" + std::to_string(t), "x"}));
  }
}

TEST_F(HelpFileTest, ShortReadKeepsOnlyTheBytesRead) {
  TopicBytes cut = topic("Cut", {"0123456789"});
  // The text "Cut0123456789" loses 6 bytes, leaving "Cut0123". The line's length byte still says
  // 10, but the read returns only 4 bytes.
  cut.text.resize(cut.text.size() - 6);  // the file ends 4 bytes into the line
  open(help_file({topic("Longer title", {"a long first line", "second"}), cut}));

  entries(0);
  EXPECT_EQ(entries(1), (std::vector<std::string>{"Cut", "0123"}));
  // Entry 2 held "a long first line" from topic 0 and must now be empty.
  EXPECT_TRUE(topic_.entries[2].empty());
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(HelpFileTest, FailedReadsLeaveEntriesEmpty) {
  open(help_file({topic("Title", {"one", "two"})}));
  EXPECT_EQ(entries(0), (std::vector<std::string>{"Title", "one", "two"}));

  bdos_close(help_handle);  // every seek and read now fails
  // The seeks and reads fail with code 6. The offset and length list keep their defaults, a length
  // of 0 for the title and 0xFF next, so only an empty title is left.
  EXPECT_EQ(entries(0), std::vector<std::string>{""});
  help_handle = -1;
  std::vector<std::string> reports = pc_test_reports();
  ASSERT_GE(reports.size(), 2u);
  // The first failures come from the record's seek and then its read.
  EXPECT_EQ(reports[0], "lseek bdos 42 returned = 6");
  EXPECT_EQ(reports[1], "read - bdos 3f returned = 6");
}

}  // namespace
