// qxdoc: writes the help topics an outline names, with their keys, to standard output.
#include <cstdio>
#include <cstring>

#include "docgen.h"
#include "pc/machine.h"

namespace {

constexpr const char* usage_text =
    "Usage: qxdoc [--batch] [OUTLINE]\n"
    "Writes the help topics that OUTLINE names, each with the key bound to its\n"
    "command, to standard output. Without OUTLINE, or when it cannot be opened,\n"
    "asks for its name. OUTLINE - is standard input.\n"
    "\n"
    "Outline lines: '.text' prints text; a line starting with a number prints that\n"
    "help topic; any other line prints topic 0.\n"
    "\n"
    "Files: QX.HLP in $QXDIR or the current directory; qx.key in the current\n"
    "directory, else $QXKEY, else $QXDIR.\n"
    "\n"
    "Options:\n"
    "  --batch    before OUTLINE: never use the terminal, report on standard error\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

int main(int argc, char** argv) {
  const char* outline_name = argc > 1 ? argv[1] : nullptr;
  if (outline_name != nullptr && std::strcmp(outline_name, "--help") == 0) {
    std::fputs(usage_text, stdout);
    return 0;
  }
  if (outline_name != nullptr && std::strcmp(outline_name, "--version") == 0) {
    std::puts("qxdoc (Quillex Documentation Generator) 1.2");
    return 0;
  }
  const bool batch = outline_name != nullptr && std::strcmp(outline_name, "--batch") == 0;
  if (batch) outline_name = argc > 2 ? argv[2] : nullptr;
  pc_start("qxdoc", batch);
  pc_exit(docgen_main(outline_name));
}
