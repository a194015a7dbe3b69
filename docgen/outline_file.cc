// Opening the outline: the name from the command line, else the "Filename: " prompt.
#include <cstring>
#include <string>

#include "console/line_editor.h"
#include "console/status.h"
#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "pc/encoding.h"
#include "pc/machine.h"

namespace {

constexpr const char* outline_encoding = "auto";

// A character of a UTF-8 outline that code page 437 lacks: a message about the input.
// A character that could not be written at all counts as a message about the input;
// one written as a stand-in that keeps its reading is only said.
void report_outline_character(const std::string& text, ReportWeight weight) {
  if (weight == ReportWeight::loss) count_message();
  pc_warn(text.c_str());
}

}  // namespace

std::unique_ptr<DosTextInput> open_outline(const char* name) {
  set_encoding_reporter(report_outline_character);
  std::unique_ptr<DosTextInput> outline;
  // A name from the command line is opened as it stands, not made a full path; "-" is
  // standard input. An outline written in UTF-8 is read as code page 437, like the help
  // file's text it is printed with; one in code page 437 is read as it stands.
  if (name != nullptr) {
    outline = std::strcmp(name, "-") == 0 ? DosTextInput::standard_input(outline_encoding)
                                          : DosTextInput::open(name, outline_encoding);
  }
  // A name that does not open is said with the reason, before the prompt asks again.
  if (!outline && name != nullptr) {
    pc_report(
        (std::string("cannot open outline file: ") + name + ": " + std::strerror(errno)).c_str());
  }

  char entry[255];
  while (!outline) {
    std::memset(entry, 0, sizeof entry);
    put_line(status_row, "Filename: ");
    if (edit_line(entry) <= 0) break;  // Esc or an empty line: the user gives up
    qualify_path(entry);
    outline = DosTextInput::open(entry, outline_encoding);
  }

  // No one could be asked: say what was missing.
  if (!outline && name == nullptr && !pc_terminal()) pc_report("no outline file named");
  return outline;
}
