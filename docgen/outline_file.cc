// Opening the outline: the name from the command line, else the "Filename: " prompt.
#include <cstring>
#include <string>

#include "console/line_editor.h"
#include "console/status.h"
#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "pc/machine.h"

std::unique_ptr<DosTextInput> open_outline(const char* name) {
  std::unique_ptr<DosTextInput> outline;
  // A name from the command line is opened as it stands, not made a full path; "-" is
  // standard input.
  if (name != nullptr) {
    outline =
        std::strcmp(name, "-") == 0 ? DosTextInput::standard_input() : DosTextInput::open(name);
  }
  const int open_error = errno;

  char entry[255];
  while (!outline) {
    std::memset(entry, 0, sizeof entry);
    put_line(status_row, "Filename: ");
    if (edit_line(entry) <= 0) break;  // Esc or an empty line: the user gives up
    qualify_path(entry);
    outline = DosTextInput::open(entry);
  }

  if (!outline && pc_headless()) {
    // No one can answer the prompt: say what was missing.
    const std::string text = name != nullptr ? std::string("cannot open outline file: ") + name +
                                                   ": " + std::strerror(open_error)
                                             : std::string("no outline file named");
    pc_report(text.c_str());
  }
  return outline;
}
