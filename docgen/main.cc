// qxdoc: writes the help topics an outline names, with their keys, to standard output.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "atomic/atomic_file.h"
#include "cli/visible.h"
#include "docgen.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/text_stream.h"

int main(int argc, char** argv) {
  DocgenOptions options;
  if (std::optional<int> ended = read_docgen_options(argc, argv, &options)) return *ended;
  // -o: standard output is a temporary beside the file, which takes the file's name only
  // when the outline was processed and its output written in full.
  atomic_io::AtomicFile output_file;
  if (options.output && *options.output != "-") {
    if (!output_file.open(*options.output) || ::dup2(output_file.fd(), 1) < 0) {
      std::fprintf(stderr, "qxdoc: cannot create output: %s: %s\n",
                   cli::visible(*options.output).c_str(), std::strerror(errno));
      return exit_output_failed;
    }
  }
  pc_start("qxdoc", options.batch);
  set_stdout_encoding(options.encoding);
  int status = docgen_main(options);
  if (output_file.fd() >= 0) {
    if (status != exit_done && status != exit_input_drew_messages) {
      output_file.abort();
    } else if (!output_file.commit()) {
      pc_report(("cannot write output: " + *options.output + ": " + std::strerror(errno)).c_str());
      status = exit_output_failed;
    }
  }
  pc_exit(status);
}
