// qxfmt: formats a document for the printer.
#include "driver.h"

int main(int argc, char** argv) { formatter_main(argc, argv); }
