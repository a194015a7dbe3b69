// qxfmt: formats a document for the printer, or writes it as another format.
#include "driver.h"
#include "pc/machine.h"
#include "run.h"

int main(int argc, char** argv) { pc_exit(formatter_main(argc, argv, export_formats())); }
