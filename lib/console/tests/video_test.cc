/*
 * Tests for direct video output on the test machine of pc/testing.h. SetUp resets the machine and
 * runs console_init, and each test then drives the public calls. The tests read back cells,
 * attributes, the hardware cursor and whole rows of text. They cover segment choice by mode,
 * writing with and without advancing, running past a row and past the page, and clearing, saving
 * and restoring rectangles.
 */
#include "console/video.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/testing.h"

namespace {

class VideoTest : public ::testing::Test {
 protected:
  // console_init must follow the reset so that screen_seg matches the reset mode and the output
  // position and attribute start at 0,0 and 7.
  void SetUp() override {
    pc_test_reset();
    console_init();
  }
};

TEST_F(VideoTest, InitChoosesSegmentByModeAndKeepsHardwareCursor) {
  struct Case {
    uint8_t mode;
    uint16_t segment;
  };
  // console_init tests only for mode 7, so every other mode, text or graphics, gets 0xB800.
  const Case cases[] = {{7, 0xB000}, {0, 0xB800}, {3, 0xB800}, {6, 0xB800}, {0x13, 0xB800}};
  for (const Case& c : cases) {
    pc_test_reset();
    pc_test_set_video_mode(c.mode);
    pc_test_set_hw_cursor(12, 34);
    set_attr(0x1F);
    set_cursor(5, 5);
    // set_cursor just moved the hardware cursor to 5,5, so it is put back to 12,34. console_init
    // must then zero cur_row and cur_col and reset the attribute from 0x1F to 7, all without
    // touching the hardware cursor.
    pc_test_set_hw_cursor(12, 34);
    console_init();
    EXPECT_EQ(screen_seg, c.segment) << "mode " << int{c.mode};
    EXPECT_EQ(cur_row, 0);
    EXPECT_EQ(cur_col, 0);
    EXPECT_EQ(get_attr(), 7);
    int16_t row;
    int16_t col;
    get_cursor(&row, &col);
    EXPECT_EQ(row, 12);
    EXPECT_EQ(col, 34);
  }
}

TEST_F(VideoTest, MonochromeTextReachesTheScreen) {
  pc_test_set_video_mode(7);
  console_init();
  set_cursor(1, 2);
  put_text(2, "ok");
  EXPECT_EQ(pc_test_row_text(1).substr(2, 2), "ok");
}

TEST_F(VideoTest, PutTextWritesExactlyNCellsInCurrentAttribute) {
  struct Case {
    const char* text;
    uint16_t n;
    std::string shown;  // the cells from column 10, with character 0 shown as '.'
  };
  // With n = 0 nothing is stored. With "ab" and n = 3, the terminating NUL is read and stored as
  // character 0. With "abcdef" and n = 4, the stores stop after 'd'. put_text never moves the
  // output position.
  const Case cases[] = {
      {"abc", 0, "    "},
      {"ab", 3, "ab. "},  // the NUL inside the count is written as an empty cell
      {"abcdef", 4, "abcd "},
  };
  for (const Case& c : cases) {
    pc_test_reset();
    console_init();
    set_attr(0x1E);
    set_cursor(3, 10);
    put_text(c.n, c.text);
    for (size_t i = 0; i < c.shown.size(); ++i) {
      int col = 10 + static_cast<int>(i);
      uint8_t ch = pc_test_char(3, col);
      EXPECT_EQ(ch == 0 ? '.' : static_cast<char>(ch), c.shown[i]) << c.text << " col " << col;
      // Cells from column 10 + n onward keep the attribute 7 they had after the reset.
      EXPECT_EQ(pc_test_attr(3, col), i < c.n ? 0x1E : 7) << c.text << " col " << col;
    }
    EXPECT_EQ(cur_row, 3);
    EXPECT_EQ(cur_col, 10);
  }
}

TEST_F(VideoTest, PutTextAdvanceMovesCursorAndOutputPosition) {
  set_cursor(4, 10);
  put_text_advance(5, "hello");
  int row;
  int col;
  pc_test_hw_cursor(&row, &col);
  EXPECT_EQ(row, 4);
  EXPECT_EQ(col, 15);
  EXPECT_EQ(cur_row, 4);
  EXPECT_EQ(cur_col, 15);
}

// Cell 5,75 is at byte 5 x 160 + 150 = 950, so the sixth character lands at 960, which is row 6,
// column 0. No explicit wrap is done.
TEST_F(VideoTest, TextPastLastColumnContinuesOnNextRow) {
  set_cursor(5, 75);
  put_text(10, "0123456789");
  EXPECT_EQ(pc_test_row_text(5).substr(75), "01234");
  EXPECT_EQ(pc_test_row_text(6).substr(0, 6), "56789 ");
}

// Cell 24,75 is at byte 3990. The cell for i = 4 ends at byte 3999, while i = 5 would reach 4001,
// past the page's 4000 bytes. Row 0 stays blank, so nothing wraps to the top of video memory.
TEST_F(VideoTest, NothingIsWrittenPastTheLastCell) {
  set_cursor(status_row, 75);
  put_text(10, "0123456789");
  EXPECT_EQ(pc_test_row_text(status_row).substr(75), "01234");
  EXPECT_EQ(pc_test_row_text(0), std::string(80, ' '));

  // A restored region that runs off the page stops at its last cell too.
  uint8_t cells[4 * 2] = {'w', 7, 'x', 7, 'y', 7, 'z', 7};
  // The region is 8 bytes from byte 3996, so only 'w' and 'x' with their attributes fit below
  // 4000.
  restore_window(status_row, 78, status_row, 81, cells);
  EXPECT_EQ(pc_test_row_text(status_row).substr(78), "wx");
  EXPECT_EQ(pc_test_row_text(0), std::string(80, ' '));
}

TEST_F(VideoTest, ClearWindowBlanksRectangleInCurrentAttributeOnly) {
  for (int16_t row = 0; row < 4; ++row) {
    set_cursor(row, 0);
    put_text(6, "xxxxxx");
  }
  set_cursor(9, 9);
  set_attr(0x14);
  // The BIOS blanks rows 1 to 2, columns 2 to 3, in attribute 0x14. clear_window never sets the
  // cursor, so it stays at 9,9.
  clear_window(1, 2, 2, 3);
  for (int row = 0; row < 4; ++row) {
    std::string expected = (row == 1 || row == 2) ? "xx  xx" : "xxxxxx";
    EXPECT_EQ(pc_test_row_text(row).substr(0, 6), expected) << "row " << row;
  }
  EXPECT_EQ(pc_test_attr(1, 2), 0x14);
  EXPECT_EQ(pc_test_attr(1, 4), 7);
  int row;
  int col;
  pc_test_hw_cursor(&row, &col);
  EXPECT_EQ(row, 9);
  EXPECT_EQ(col, 9);
}

TEST_F(VideoTest, SaveAndRestoreWindowGiveBackTheScreenByteForByte) {
  set_attr(0x21);
  set_cursor(10, 30);
  put_text(8, "abcdefgh");
  set_attr(0x43);
  set_cursor(11, 30);
  put_text(8, "ijklmnop");

  uint8_t saved[2 * 5 * 2];
  // Each row holds 5 cells, or 10 bytes, so saved[10] is row 11, column 32: 'k' of "ijklmnop"
  // written from column 30.
  save_window(10, 32, 11, 36, saved);
  EXPECT_EQ(saved[0], 'c');
  EXPECT_EQ(saved[1], 0x21);
  EXPECT_EQ(saved[10], 'k');
  EXPECT_EQ(saved[11], 0x43);

  set_attr(7);
  clear_window(10, 0, 11, last_col);
  restore_window(10, 32, 11, 36, saved);
  // Only columns 32 to 36 come back. Columns 30, 31 and 37 keep the blank, attribute 7 cells left
  // by the clear.
  EXPECT_EQ(pc_test_row_text(10).substr(30, 8), "  cdefg ");
  EXPECT_EQ(pc_test_row_text(11).substr(30, 8), "  klmno ");
  EXPECT_EQ(pc_test_attr(11, 36), 0x43);
  EXPECT_EQ(pc_test_attr(11, 37), 7);
}

TEST_F(VideoTest, StatusPortFollowsAdapter) {
  // The word at 0040:0063 plus 6: a base of 0x3D4 on the default colour mode, and 0x3B4 once the
  // mode is 7.
  EXPECT_EQ(crt_status_port(), 0x3DA);
  pc_test_set_video_mode(7);
  EXPECT_EQ(crt_status_port(), 0x3BA);
}

}  // namespace
