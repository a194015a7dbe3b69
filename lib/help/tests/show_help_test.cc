/*
 * Tests show_help with and without a help file in a scratch directory, one test each. With a file,
 * the first call opens it and sets help_count. Without one, the failed open is kept, so a file
 * created later is never opened. SetUp paints a status row, an attribute and a cursor, so each
 * test can check that show_help puts all of them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "console/status.h"
#include "console/video.h"
#include "dos/bdos.h"
#include "help/help_file.h"
#include "help_file_builder.h"
#include "help_state_test.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

class ShowHelpTest : public HelpStateTest {
 protected:
  void SetUp() override {
    HelpStateTest::SetUp();
    set_attr(0x30);
    put_line(status_row, "Filename: memo");
    set_attr(7);
    set_cursor(status_row, 12);
  }

  // The status row, the cursor and the attribute are as before the help key.
  void expect_screen_unchanged() {
    std::string row = "Filename: memo";
    row.resize(80, ' ');
    EXPECT_EQ(pc_test_row_text(status_row), row);
    for (int col = 0; col < 80; ++col) ASSERT_EQ(pc_test_attr(status_row, col), 0x30) << col;
    int r;
    int c;
    pc_test_hw_cursor(&r, &c);
    EXPECT_EQ(r, status_row);
    EXPECT_EQ(c, 12);
    EXPECT_EQ(get_attr(), 7);
  }

  ScratchDir dir_{"show-help"};
};

TEST_F(ShowHelpTest, WithHelpFileOpensItOnFirstUse) {
  dir_.write("qx.hlp", help_file({topic("Zero", {})}));
  show_help();
  EXPECT_GT(help_handle, 0);
  EXPECT_EQ(help_count, 1);
  EXPECT_EQ(pc_test_reports(), std::vector<std::string>{"Help not available"});
  EXPECT_EQ(pc_test_pauses(), 1);
  expect_screen_unchanged();
}

TEST_F(ShowHelpTest, WithoutHelpFileNeverTriesAgain) {
  show_help();
  EXPECT_LE(help_handle, 0);
  // after_first holds whatever the failed open left, zero or negative, so the next check shows the
  // second call neither retried the open nor changed the handle, even though a help file now
  // exists.
  int16_t after_first = help_handle;
  dir_.write("QX.HLP", help_file({topic("Zero", {})}));
  show_help();
  EXPECT_EQ(help_handle, after_first);
  EXPECT_EQ(pc_test_reports(),
            (std::vector<std::string>{"Help file not available", "Help file not available"}));
  expect_screen_unchanged();
}

}  // namespace
