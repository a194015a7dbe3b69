// qxdoc: writes the help topics an outline names, with their keys, to standard output.
#include <optional>

#include "docgen.h"
#include "options.h"
#include "pc/machine.h"

int main(int argc, char** argv) {
  DocgenOptions options;
  if (std::optional<int> ended = read_docgen_options(argc, argv, &options)) return *ended;
  pc_start("qxdoc", options.batch);
  pc_exit(docgen_main(options));
}
