// qxdoc: writes the help topics an outline names, with their keys, to standard output.
#include <optional>

#include "docgen.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/output_file.h"
#include "pc/text_stream.h"

int main(int argc, char** argv) {
  DocgenOptions options;
  if (std::optional<int> ended = read_docgen_options(argc, argv, &options)) return *ended;
  // -o: the file takes its name only when the outline was processed and its output
  // written in full.
  OutputFile output_file;
  if (options.output && !output_file.open("qxdoc", *options.output)) return exit_output_failed;
  pc_start("qxdoc", options.batch);
  set_stdout_encoding(options.encoding);
  int status = docgen_main(options);
  if (!output_file.finish(status == exit_done || status == exit_input_drew_messages)) {
    status = exit_output_failed;
  }
  pc_exit(status);
}
