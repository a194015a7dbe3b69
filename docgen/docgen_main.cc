// The run of the documentation generator, from start-up to the end.
#include "console/status.h"
#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "help/help_file.h"
#include "options.h"

int docgen_main(const DocgenOptions& options) {
  check_dos_version();
  console_init();
  show_banner();
  if (help_handle == 0) open_help_file();  // a missing file is reported below

  std::unique_ptr<DosTextInput> outline =
      open_outline(options.outline ? options.outline->c_str() : nullptr);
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
  if (options.strict && status == exit_done && strict_run_drew_messages("qxdoc")) {
    status = exit_input_drew_messages;
  }
  return status;
}
