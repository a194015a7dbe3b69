// Error lines: the status row, a report when no one can read it, and the key wait.
#include "messages.h"

#include <cstdint>

#include "console/keyboard.h"
#include "console/status.h"
#include "console/video.h"
#include "pc/machine.h"

void show_error(const std::string& text, bool wait_key) { show_error(text, wait_key, {}); }

void show_error(const std::string& text, bool wait_key, const std::string& why) {
  count_message();
  put_line(status_row, text.c_str());
  // On standard error the line says where, GNU style: "doc.txt:12: Unrecognized ...".
  pc_report(placed(why.empty() ? text : text + " (" + why + ")").c_str());
  if (wait_key) {
    uint8_t scan = 0;
    get_key(&scan);
  }
}

namespace {
bool notes_counted = false;
}  // namespace

void set_notes_counted(bool counted) { notes_counted = counted; }

void report_about_input(const std::string& text, ReportWeight weight) {
  if (weight == ReportWeight::loss || notes_counted) count_message();
  pc_warn(text.c_str());
}
