// The formatter's own error lines on the status row.
#pragma once

#include <string>

// Shows `text` on the status row; without a terminal it also goes to standard error.
// Every such line counts as a message about the input (count_message).
// With `wait_key` the formatter then waits for one keystroke.
void show_error(const std::string& text, bool wait_key);
