// The run of the documentation generator, from start-up to the end.
#include "console/status.h"
#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "help/help_file.h"

int docgen_main(const char* outline_name) {
  check_dos_version();
  console_init();
  show_banner();
  if (help_handle == 0) open_help_file();  // a missing file is reported below

  std::unique_ptr<DosTextInput> outline = open_outline(outline_name);
  load_key_bindings();

  int status = exit_nothing_to_do;
  if (help_handle > 0) {
    if (outline) {
      run_outline(*outline);
      status = exit_done;
    }
  } else {
    message_pause("Help unavailable");
  }

  if (!dos_stdout().close()) status = exit_output_failed;
  set_attr(7);
  return status;
}
