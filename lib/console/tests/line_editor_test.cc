/*
 * Drives edit_line on the simulated machine. Each test queues every keystroke first, ending with
 * Enter or Esc, and then calls edit_line once. It then checks the returned length, the buffer, the
 * hardware cursor and the status row's cells. The fixture works in a fresh temporary folder with
 * QXDIR unset, so the help key finds no help file. start_prompt gives every table row a reset
 * machine, the prompt on the status row and an empty buffer.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/status.h"
#include "console/video.h"
#include "help/help_file.h"
#include "pc/testing.h"

namespace {

struct Key {
  uint8_t character;
  uint8_t scan;
};

constexpr Key key_enter{13, 0x1C};
constexpr Key key_esc{27, 0x01};
constexpr Key key_backspace{8, 0x0E};
constexpr Key key_tab{9, 0x0F};
constexpr Key key_left{0, 0x4B};
constexpr Key key_right{0, 0x4D};
constexpr Key key_up{0, 0x48};
constexpr Key key_home{0, 0x47};
constexpr Key key_end{0, 0x4F};
constexpr Key key_ctrl_home{0, 0x77};
constexpr Key key_ctrl_end{0, 0x75};
constexpr Key key_ins{0, 0x52};
constexpr Key key_del{0, 0x53};
constexpr Key key_f1{0, 0x3B};
constexpr Key key_alt_h{0, 0x23};
constexpr Key key_pad4{'4', 0x4B};       // keypad 4 with Num Lock on
constexpr Key key_pad5{'5', 0x4C};       // keypad 5 with Num Lock on
// Its scan code 0 keeps it from being Enter, which edit_line takes only with a nonzero scan code,
// so the CR is stored as text.
constexpr Key key_alt_pad_cr{13, 0x00};  // Alt + keypad 1, 3

constexpr int start_col = 10;  // after "Filename: "

// Every edit starts at the file name prompt, in an empty folder where no help file
// can be found.
class LineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("QXDIR");
    old_cwd_ = std::filesystem::current_path();
    // The process id in the folder name keeps test processes running at the same time apart.
    dir_ = std::filesystem::temp_directory_path() / ("qx-line-editor-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    start_prompt();
  }
  void TearDown() override {
    // The old folder is restored before the removal, so the process is not left inside a deleted
    // folder.
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
  }

  // A fresh machine with the prompt on the status row and an empty buffer.
  void start_prompt() {
    pc_test_reset();
    console_init();
    // insert_mode is kept from one edit_line call to the next, so each row sets it anew.
    insert_mode = 1;
    help_handle = 0;
    help_count = 0;
    std::fill(std::begin(buf_), std::end(buf_), '\0');
    // The prompt leaves the cursor at column 10, where edit_line takes its row and start column.
    put_line(status_row, "Filename: ");
  }

  static void push(const std::vector<Key>& keys) {
    for (const Key& k : keys) pc_test_push_key(k.character, k.scan);
  }
  static void type(const std::string& text) { pc_test_push_text(text); }

  static int cursor_col() {
    int row;
    int col;
    pc_test_hw_cursor(&row, &col);
    // Every check of the cursor also requires that it stayed on the status row.
    EXPECT_EQ(row, status_row);
    return col;
  }

  // 255 zero-filled bytes, as edit_line requires of its buffer.
  char buf_[255] = {};
  std::filesystem::path old_cwd_;
  std::filesystem::path dir_;
};

TEST_F(LineEditorTest, KeyTable) {
  struct Case {
    const char* name;
    int16_t mode;
    std::string typed;  // printable keys first
    std::vector<Key> keys;
    int16_t result;
    std::string text;
    int cursor;  // column relative to the start of the field
  };
  // Traces: "overtype past the end" overwrites a and b with x and y, then z appends at index 2,
  // giving "xyz". keypad 4 has Left's scan code 0x4B, so it moves the cursor, and keypad 5 (0x4C)
  // types '5' between a and b.
  const Case cases[] = {
      {"enter at once", 1, "", {key_enter}, 0, "", 0},
      {"esc", 1, "ab", {key_esc}, -1, "ab", 2},
      {"insert at home", 1, "abc", {key_home, {'x', 0x2D}, key_enter}, 4, "xabc", 1},
      {"overtype at home", 0, "abc", {key_home, {'x', 0x2D}, key_enter}, 3, "xbc", 1},
      {"overtype past the end",
       0,
       "ab",
       {key_home, {'x', 0x2D}, {'y', 0x15}, {'z', 0x2C}, key_enter},
       3,
       "xyz",
       3},
      {"right appends a space", 1, "ab", {key_right, key_enter}, 3, "ab ", 3},
      {"right inside moves only",
       1,
       "abc",
       {key_home, key_right, {'x', 0x2D}, key_enter},
       4,
       "axbc",
       2},
      {"backspace in the middle", 1, "abc", {key_left, key_backspace, key_enter}, 2, "ac", 1},
      {"del at home", 1, "abc", {key_home, key_del, key_enter}, 2, "bc", 0},
      {"backspace at start", 1, "ab", {key_home, key_backspace, key_enter}, 2, "ab", 0},
      {"del at end", 1, "ab", {key_del, key_enter}, 2, "ab", 2},
      {"left at start", 1, "", {key_left, key_enter}, 0, "", 0},
      {"end after home", 1, "abc", {key_home, key_end, {'d', 0x20}, key_enter}, 4, "abcd", 4},
      {"ctrl home and ctrl end",
       1,
       "abc",
       {key_ctrl_home, {'x', 0x2D}, key_ctrl_end, key_enter},
       4,
       "xabc",
       4},
      {"keypad with num lock", 1, "ab", {key_pad4, key_pad5, key_enter}, 3, "a5b", 2},
      {"up and other extended keys", 1, "ab", {key_up, key_f1, key_enter}, 2, "ab", 2},
      {"tab and alt-typed cr are text", 1, "", {key_tab, key_alt_pad_cr, key_enter}, 2, "\t\r", 2},
  };
  for (const Case& c : cases) {
    start_prompt();
    insert_mode = c.mode;
    type(c.typed);
    push(c.keys);
    // Enter or Esc is each row's last key, so after the return no key should be pending.
    EXPECT_EQ(edit_line(buf_), c.result) << c.name;
    EXPECT_EQ(std::string(buf_), c.text) << c.name;
    EXPECT_EQ(cursor_col(), start_col + c.cursor) << c.name;
    // The field shows the text, and the cell after it is blank.
    EXPECT_EQ(pc_test_row_text(status_row).substr(start_col, c.text.size() + 1), c.text + " ")
        << c.name;
    EXPECT_EQ(pc_test_pending_keys(), 0u) << c.name;
  }
}

TEST_F(LineEditorTest, BackspaceBlanksTheFreedCell) {
  type("abc");
  push({key_left, key_backspace, key_enter});
  edit_line(buf_);
  // "abc", Left, Backspace deletes b; c moves to the second cell, and the third cell holds
  // character 0 in attribute 7.
  EXPECT_EQ(pc_test_char(status_row, start_col + 1), 'c');
  EXPECT_EQ(pc_test_char(status_row, start_col + 2), 0);
  EXPECT_EQ(pc_test_attr(status_row, start_col + 2), 7);
}

TEST_F(LineEditorTest, InsKeepsOvertypeForTheNextCall) {
  push({key_ins, key_enter});
  // Ins toggles insert_mode to 0, and nothing resets it before the second call, so x overtypes a:
  // "ab" becomes "xb", length 2.
  EXPECT_EQ(edit_line(buf_), 0);
  EXPECT_EQ(insert_mode, 0);

  char second[255] = {};
  put_line(status_row, "Filename: ");
  type("ab");
  push({key_home});
  type("x");
  push({key_enter});
  EXPECT_EQ(edit_line(second), 2);
  EXPECT_STREQ(second, "xb");
}

// Both modes stop at 79: insert mode also guards the length of the text, overtype mode
// has only the cursor index to stop it.
TEST_F(LineEditorTest, TextStopsAt79CharactersAndStaysOnScreen) {
  for (int16_t mode : {int16_t{1}, int16_t{0}}) {
    start_prompt();
    insert_mode = mode;
    const std::string full(edit_max_len, 'a');
    // The 80th key, 'b', and the Right key both arrive with the cursor index at 79 and are
    // ignored, so the text stays 79 'a'.
    type(full + "b");
    push({key_right, key_enter});
    EXPECT_EQ(edit_line(buf_), edit_max_len) << "mode " << mode;
    EXPECT_EQ(std::string(buf_), full) << "mode " << mode;
    EXPECT_EQ(buf_[edit_max_len], '\0') << "mode " << mode;
    // The status row holds what fits of the field; nothing else on the screen changed.
    EXPECT_EQ(pc_test_row_text(status_row), "Filename: " + std::string(70, 'a')) << "mode " << mode;
    for (int row = 0; row < status_row; ++row) {
      ASSERT_EQ(pc_test_row_text(row), std::string(80, ' ')) << "mode " << mode << " row " << row;
    }
  }
}

TEST_F(LineEditorTest, FullTextTakesNoInsertionInside) {
  const std::string full(edit_max_len, 'a');
  type(full);
  push({key_home});
  type("x");
  push({key_enter});
  EXPECT_EQ(edit_line(buf_), edit_max_len);
  EXPECT_EQ(std::string(buf_), full);

  // The second call overtypes without start_prompt; put_line puts the cursor back at column 10 for
  // it.
  insert_mode = 0;
  put_line(status_row, "Filename: ");
  char second[255] = {};
  type(full);
  push({key_home});
  type("x");
  push({key_enter});
  EXPECT_EQ(edit_line(second), edit_max_len);
  EXPECT_EQ(std::string(second), "x" + full.substr(1));
}

TEST_F(LineEditorTest, HelpKeyLeavesTextCursorAndIndexAlone) {
  type("abc");
  push({key_left, key_alt_h});
  type("x");
  push({key_enter});
  // Alt+H comes with the index at 2, and x is inserted there afterwards, so "abc" becomes "abxc"
  // with the cursor at 10 + 3.
  EXPECT_EQ(edit_line(buf_), 4);
  EXPECT_STREQ(buf_, "abxc");
  EXPECT_EQ(cursor_col(), start_col + 3);
  EXPECT_EQ(pc_test_reports(), std::vector<std::string>{"Help file not available"});
  // The status row is put back: the prompt and the text, in the prompt's attribute.
  EXPECT_EQ(pc_test_row_text(status_row).substr(0, 15), "Filename: abxc ");
  EXPECT_EQ(pc_test_attr(status_row, 0), 7);
  EXPECT_EQ(pc_test_attr(status_row, 40), 7);
}

}  // namespace
