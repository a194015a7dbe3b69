// The formatter's own error lines on the status row.
#pragma once

#include <string>

// Shows `text` on the status row; without a terminal it also goes to standard error.
// Every such line counts as a message about the input (count_message).
// With `wait_key` the formatter then waits for one keystroke.
void show_error(const std::string& text, bool wait_key);

// A message about the input that needs no answer (a character converted to code page
// 437 as best it can be): counted, and one line on standard error whether or not a
// screen is drawn. Never waits for a key.
void report_about_input(const std::string& text);
