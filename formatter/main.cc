// qxfmt: formats a document for the printer, or writes it as another format.
#include <vector>

#include "driver.h"
#include "pc/machine.h"
#include "pdf_format.h"
#include "run.h"

int main(int argc, char** argv) {
  // -T: Markdown and HTML from the document's structure, PDF from the printer stream.
  std::vector<OtherFormat> formats(export_formats().begin(), export_formats().end());
  formats.insert(formats.end(), pdf_formats().begin(), pdf_formats().end());
  pc_exit(formatter_main(argc, argv, formats));
}
