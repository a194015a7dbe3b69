// qxdoc: writes the help topics an outline names, with their keys, to standard output.
#include <optional>

#include "docgen.h"
#include "options.h"
#include "pc/machine.h"
#include "pc/text_stream.h"

int main(int argc, char** argv) {
  DocgenOptions options;
  if (std::optional<int> ended = read_docgen_options(argc, argv, &options)) return *ended;
  pc_start("qxdoc", options.batch);
  set_stdout_encoding(options.encoding);
  pc_exit(docgen_main(options));
}
