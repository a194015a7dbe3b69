// A part built and written at once.
#include "export.h"

void DocumentWriter::write_part(const StructuredDocument& part) {
  if (!begun_) {
    begin(part);
    begun_ = true;
  }
  if (!text_) text_ = new_part_text();
  build(part, *text_);
  write(*text_);
}
