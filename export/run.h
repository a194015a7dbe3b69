// A run that writes a format other than the printer stream: it records the structure
// the formatter tells, groups each part of the record into blocks as soon as the part
// is complete, and hands the blocks to the format's writer, which writes to standard
// output. A run holds one part at a time, whatever the length of the document.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "blocks.h"
#include "structure.h"
#include "structure_events.h"
#include "writer.h"

// The formats -T names besides the printer stream (formats.cc).
std::span<const OtherFormat> export_formats();

// The listener of a run that writes with `make` to standard output.
std::unique_ptr<StructureListener> start_export(const FormatterOptions& options, WriterMaker make);

// Groups the parts of one record into blocks and hands them to a writer. The first part
// tells what the whole document is: its title, its body indent, the width its text is
// written to.
class PartWriter {
 public:
  explicit PartWriter(std::unique_ptr<DocumentWriter> writer) : writer_(std::move(writer)) {}
  void write(const StructuredDocument& part);
  // The last part, then the writer's end.
  void finish(const StructuredDocument& last);

 private:
  std::unique_ptr<DocumentWriter> writer_;
  BlockGrouper grouper_;
  bool begun_ = false;
};

// A whole recorded document written at once (tests and fuzzing).
std::string export_document(const StructuredDocument& document, WriterMaker make);
inline std::string export_markdown(const StructuredDocument& document) {
  return export_document(document, markdown_writer);
}
inline std::string export_html(const StructuredDocument& document) {
  return export_document(document, html_writer);
}
