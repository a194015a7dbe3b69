// The recorded structure of a document written as Markdown (CommonMark) or as one
// standalone HTML5 page, in UTF-8.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "structure.h"

class Spool;

// Where a writer's bytes go.
using ExportSink = std::function<void(std::string_view)>;

// Writes a document part by part: each part holds whole blocks and lists (see
// record_structure), the first part at least the document's first lines_before_parts
// non-blank text lines or all of them.
// write_part only builds the part's text in the writer; drain hands what was built to
// the sink, so that a part may be built on another thread than the one that writes.
class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;
  virtual void write_part(const StructuredDocument& part) = 0;
  virtual void drain() = 0;
  // After the last part (and drains it).
  virtual void finish() = 0;
};

std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink);
// `body_sink`, when given, takes the page's body from its spool instead of `sink`
// (which it follows: what `sink` took comes first).
using SpoolSink = std::function<void(Spool& body)>;
std::unique_ptr<DocumentWriter> html_writer(ExportSink sink, SpoolSink body_sink = nullptr);

// A whole document at once.
std::string export_markdown(const StructuredDocument& document);
std::string export_html(const StructuredDocument& document);
