// Start-up: the DOS version check and the banner.
#include <string>

#include "console/status.h"
#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "pc/machine.h"
#include "pc/text_stream.h"

// On a DOS before 2.0 it writes the message to standard output, sounds a tone and ends through
// pc_exit with status 2; otherwise it returns at once.
void check_dos_version() {
  if (dos_major_version() >= 2) return;
  dos_stdout().write(std::string("Must use DOS 2.0 or greater"));
  tone(12000, 2);
  pc_exit(exit_old_dos);
}

void show_banner() {
  // The banner goes on row 23 and the description on the status row.
  put_line(23, "Quillex Documentation Generator 1.2");
  put_line(status_row, "Writes help topics with their keys to standard output");
}
