// qxfmt: formats a document for the printer.
#include "driver.h"
#include "pc/machine.h"

int main(int argc, char** argv) { pc_exit(formatter_main(argc, argv)); }
