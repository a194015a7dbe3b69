// Fuzz target: the line editor fed key sequences. The first byte chooses the start
// column and the insert mode; every further pair of bytes is one key (character code,
// scan code). The text must never exceed 79 characters, the buffer must hold nothing
// past it, nothing may be written outside the field, and the field shows the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/line_editor.h"
#include "console/status.h"
#include "console/video.h"
#include "dos/bdos.h"
#include "harness.h"
#include "help/help_file.h"
#include "pc/testing.h"

namespace {

constexpr size_t buffer_size = 255;
constexpr int prompt_length = 10;  // "Filename: "

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  enter_scratch();
  pc_test_reset();
  console_init();
  help_handle = 0;
  help_count = 0;
  put_line(23, "Quillex Formatter 2.5");
  put_line(status_row, "Filename: ");
  const int start_col = data[0] % screen_cols;
  set_cursor(status_row, static_cast<int16_t>(start_col));
  const std::string prompt_row = pc_test_row_text(status_row);
  insert_mode = (data[0] & 0x80) != 0 ? 0 : 1;
  for (size_t i = 1; i + 1 < size; i += 2) pc_test_push_key(data[i], data[i + 1]);

  std::string rows_above[status_row];
  for (int row = 0; row < status_row; ++row) {
    rows_above[row] = pc_test_row_text(row);
    for (int col = 0; col < screen_cols; ++col) rows_above[row] += char(pc_test_attr(row, col));
  }

  char buf[buffer_size] = {};
  const int16_t result = edit_line(buf);

  const size_t length = strnlen(buf, buffer_size);
  if (length > static_cast<size_t>(edit_max_len)) std::abort();
  for (size_t i = static_cast<size_t>(edit_max_len) + 1; i < buffer_size; ++i) {
    if (buf[i] != 0) std::abort();
  }
  if (result != -1 && (result < 0 || result > edit_max_len || std::strlen(buf) > size_t(result))) {
    std::abort();
  }
  for (int row = 0; row < status_row; ++row) {
    std::string now = pc_test_row_text(row);
    for (int col = 0; col < screen_cols; ++col) now += char(pc_test_attr(row, col));
    if (now != rows_above[row]) std::abort();
  }
  // Left of the field the status row is as it was; in the field, past the prompt, the
  // screen shows the text (a space appended by Right may be a blank cell of code 0).
  for (int col = 0; col < start_col; ++col) {
    if (pc_test_char(status_row, col) != prompt_row[static_cast<size_t>(col)]) std::abort();
  }
  if (start_col >= prompt_length) {
    for (size_t i = 0; i < length && start_col + static_cast<int>(i) < screen_cols; ++i) {
      const uint8_t shown = pc_test_char(status_row, start_col + static_cast<int>(i));
      const auto typed = static_cast<uint8_t>(buf[i]);
      if (shown != typed && !(typed == ' ' && shown == 0)) std::abort();
    }
  }

  if (help_handle > 0) bdos_close(help_handle);
  help_handle = 0;
  leave_scratch();
  return 0;
}
