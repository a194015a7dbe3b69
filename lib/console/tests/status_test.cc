/*
 * Tests whole-row output, the message pause and the speaker on the simulated machine. SetUp resets
 * the machine and calls console_init before each test. Rows are checked cell by cell for text and
 * attribute. The pause, the report line and the tone are checked through the machine's counters.
 */
#include "console/status.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "console/video.h"
#include "pc/machine.h"
#include "pc/testing.h"

namespace {

class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    console_init();
  }
};

TEST_F(StatusTest, PutLineReplacesWholeRow) {
  struct Case {
    const char* first;
    const char* second;
    int cursor_col;
  };
  // The shorter second text must leave no trace of the first, and the cursor must stop just after
  // it: column 5 for "short".
  const Case cases[] = {
      {"a long first text", "short", 5},
      {"something", "", 0},
  };
  for (const Case& c : cases) {
    set_attr(0x1E);
    put_line(3, c.first);
    put_line(3, c.second);
    std::string expected = c.second;
    expected.resize(80, ' ');
    EXPECT_EQ(pc_test_row_text(3), expected);
    for (int col = 0; col < 80; ++col) ASSERT_EQ(pc_test_attr(3, col), 0x1E) << col;
    int row;
    int col;
    pc_test_hw_cursor(&row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, c.cursor_col);
  }
}

TEST_F(StatusTest, PutLineNWritesCountedText) {
  put_line_n(2, 3, "abcdef");
  EXPECT_EQ(pc_test_row_text(2).substr(0, 4), "abc ");
  // Only the first 3 characters are written, and the cursor column advances by exactly that count.
  EXPECT_EQ(cur_col, 3);
}

TEST_F(StatusTest, MessagePauseShowsTextInMessageColourAndKeepsAttribute) {
  set_attr(0x07);
  put_line(status_row, "previous text on the status row");
  message_pause("x");
  std::string expected = "x";
  expected.resize(80, ' ');
  EXPECT_EQ(pc_test_row_text(status_row), expected);
  // clear_line runs after the switch to 0x14, so the whole row takes the message attribute, not
  // just the text's cells.
  for (int col = 0; col < 80; ++col) ASSERT_EQ(pc_test_attr(status_row, col), 0x14) << col;
  EXPECT_EQ(get_attr(), 0x07);
  EXPECT_EQ(pc_test_pauses(), 1);
  EXPECT_EQ(pc_test_reports(), std::vector<std::string>{"x"});
}

TEST_F(StatusTest, ToneSoundsAndSwitchesSpeakerOff) {
  tone(12000, 0);
  EXPECT_EQ(pc_test_bells(), 1);
  // The low two bits of port 0x61 are the timer gate and speaker data bits, which tone turns off
  // again.
  EXPECT_EQ(pc_in(0x61) & 3, 0);
}

TEST_F(StatusTest, WaitTicksEndsWithinItsTicks) {
  struct Case {
    uint16_t ticks;
  };
  const Case cases[] = {{0}, {2}};
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    wait_ticks(c.ticks);
    auto elapsed = std::chrono::steady_clock::now() - start;
    // Between n and n + 1 periods of about 55 ms; allow for a slow machine.
    EXPECT_LE(elapsed, std::chrono::milliseconds(55 * (c.ticks + 1) + 100)) << c.ticks;
    if (c.ticks > 0) {
      EXPECT_GE(elapsed, std::chrono::milliseconds(54 * c.ticks)) << c.ticks;
    }
  }
}

}  // namespace
