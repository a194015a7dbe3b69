// The help key: reports on the status row whether help can be given, and leaves the
// screen and the cursor as it found them.
#include "console/status.h"
#include "console/video.h"
#include "help/help_file.h"

void show_help() {
  int16_t row;
  int16_t col;
  get_cursor(&row, &col);

  if (help_handle == 0) open_help_file();
  // Neither program's prompt carries a help topic of its own.
  const char* message = help_handle > 0 ? "Help not available" : "Help file not available";

  uint8_t saved_row[screen_cols * 2];
  save_window(status_row, 0, status_row, last_col, saved_row);
  message_pause(message);
  restore_window(status_row, 0, status_row, last_col, saved_row);

  set_cursor(row, col);
}
