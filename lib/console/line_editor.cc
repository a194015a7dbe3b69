// The line editor: one line of text typed in place, from the cursor rightwards.
#include "console/line_editor.h"

#include <cstring>

#include "console/keyboard.h"
#include "console/video.h"
#include "help/help_file.h"

int16_t insert_mode = 1;

namespace {

constexpr uint8_t enter_char = 13;
constexpr uint8_t esc_char = 27;
constexpr uint8_t backspace_char = 8;

constexpr uint8_t scan_left = 0x4B;
constexpr uint8_t scan_up = 0x48;
constexpr uint8_t scan_right = 0x4D;
constexpr uint8_t scan_ins = 0x52;
constexpr uint8_t scan_del = 0x53;
constexpr uint8_t scan_home = 0x47;
constexpr uint8_t scan_ctrl_home = 0x77;
constexpr uint8_t scan_end = 0x4F;
constexpr uint8_t scan_ctrl_end = 0x75;
constexpr uint8_t help_key = 0x23;  // with character code 0: Alt+H

// The state of one edit: the caller's buffer, the cursor's place in the text, and the
// screen row and column where the field starts.
struct Edit {
  char* buf;
  int16_t index;
  int16_t length;
  int16_t row;
  int16_t start_col;
};

int16_t cursor_col() {
  int16_t row;
  int16_t col;
  get_cursor(&row, &col);
  return col;
}

void cursor_left(Edit& e) {
  if (e.index == 0) return;
  set_cursor(e.row, static_cast<int16_t>(cursor_col() - 1));
  --e.index;
}

// The cell under the new place is already blank, so an appended space is not drawn.
void cursor_right(Edit& e) {
  set_cursor(e.row, static_cast<int16_t>(cursor_col() + 1));
  if (e.index == e.length) {
    e.buf[e.length++] = ' ';
    e.buf[e.length] = '\0';
  }
  ++e.index;
}

// Draws the text from the cursor to its end and one character 0 that blanks the cell
// the text has just left free.
void redraw_tail(const Edit& e) {
  put_text(static_cast<uint16_t>(e.length - e.index + 1), e.buf + e.index);
}

void delete_before_cursor(Edit& e) {
  int16_t col = cursor_col();
  --e.index;
  memmove(e.buf + e.index, e.buf + e.index + 1, static_cast<size_t>(e.length - e.index));
  e.buf[e.length] = '\0';
  --e.length;
  set_cursor(e.row, static_cast<int16_t>(col - 1));
  redraw_tail(e);
  set_cursor(e.row, static_cast<int16_t>(col - 1));
}

void delete_at_cursor(Edit& e) {
  int16_t col = cursor_col();
  memmove(e.buf + e.index, e.buf + e.index + 1, static_cast<size_t>(e.length - e.index));
  --e.length;
  redraw_tail(e);
  set_cursor(e.row, col);
}

// A full text takes no further character in insert mode: it never grows beyond
// edit_max_len.
void insert_char(Edit& e, char c) {
  if (e.length >= edit_max_len) return;
  int16_t col = cursor_col();
  memmove(e.buf + e.index + 1, e.buf + e.index, static_cast<size_t>(e.length - e.index));
  e.buf[e.index] = c;
  put_text(static_cast<uint16_t>(e.length - e.index + 1), e.buf + e.index);
  ++e.index;
  ++e.length;
  e.buf[e.length] = '\0';
  set_cursor(e.row, static_cast<int16_t>(col + 1));
}

void overtype_char(Edit& e, char c) {
  e.buf[e.index++] = c;
  put_text_advance(1, &c);
  if (e.index > e.length) {
    e.length = e.index;
    e.buf[e.length] = '\0';
  }
}

}  // namespace

int16_t edit_line(char* buf) {
  Edit e{buf, 0, 0, 0, 0};
  get_cursor(&e.row, &e.start_col);

  for (;;) {
    uint8_t scan;
    uint8_t ch = get_key(&scan);

    if (ch == enter_char && scan != 0) {
      buf[e.length] = '\0';
      return e.length;
    }
    if (ch == esc_char && scan != 0) return -1;

    if (scan == scan_left) {
      cursor_left(e);
    } else if (ch == backspace_char && scan != 0) {
      if (e.index > 0) delete_before_cursor(e);
    } else if (scan == scan_up) {
      // nothing
    } else if (scan == scan_right && e.index < edit_max_len) {
      cursor_right(e);
    } else if (scan == scan_ins) {
      insert_mode = static_cast<int16_t>(1 - insert_mode);
    } else if (scan == scan_del) {
      if (e.index < e.length) delete_at_cursor(e);
    } else if (scan == scan_home || scan == scan_ctrl_home) {
      e.index = 0;
      set_cursor(e.row, e.start_col);
    } else if (scan == scan_end || scan == scan_ctrl_end) {
      e.index = e.length;
      set_cursor(e.row, static_cast<int16_t>(e.start_col + e.length));
    } else if (scan == help_key && ch == 0) {
      show_help();
    } else if (ch == 0 || e.index >= edit_max_len) {
      // an extended key without a row of its own, or a full field
    } else if (insert_mode == 1) {
      insert_char(e, static_cast<char>(ch));
    } else {
      overtype_char(e, static_cast<char>(ch));
    }
  }
}
