// The formatter's own error lines on the status row.
#pragma once

#include <string>

#include "pc/encoding.h"

// Shows `text` on the status row; without a terminal it also goes to standard error.
// Every such line counts as a message about the input (count_message).
// With `wait_key` the formatter then waits for one keystroke.
void show_error(const std::string& text, bool wait_key);
// The same, with why it happened after the text on standard error ("... (Permission
// denied)"); the status row shows the text alone.
void show_error(const std::string& text, bool wait_key, const std::string& why);
// `text` after the place of the line being handled ("doc.txt:12: text"); as it is
// before the document's first line and after its last.
std::string placed(const std::string& text);

// A message about the input that needs no answer (a character converted to the
// printer's code page as best it can be): one line on standard error whether or not a
// screen is drawn, never a wait for a key. A loss is counted (count_message); a note
// only once set_notes_counted(true) (--strict=all).
void report_about_input(const std::string& text, ReportWeight weight);
void set_notes_counted(bool counted);
