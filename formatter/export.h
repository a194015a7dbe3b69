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

// What one part of a document becomes, built apart from the parts around it: its
// text, and what joins it to them.
class PartText {
 public:
  virtual ~PartText() = default;
};

// Writes a document part by part: each part holds whole blocks and lists (see
// record_structure), the first part at least the document's first lines_before_parts
// non-blank text lines or all of them. Parts are built into their own texts, several
// at a time on as many threads; then written, one at a time and in order, by the
// thread that may write to the sink.
class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;
  // Before any part is built: what the first part tells of the whole document.
  virtual void begin(const StructuredDocument& first_part) = 0;
  // Room for parts' texts, used again part after part; for parts of about
  // `part_bytes` (recorded), had from the system at once.
  virtual std::unique_ptr<PartText> new_part_text(size_t part_bytes = 0) const = 0;
  // Builds `part` into `text`, touching nothing else: other parts may be built at the
  // same time.
  virtual void build(const StructuredDocument& part, PartText& text) const = 0;
  // The part built into `text`, joined to the parts written before it, goes out.
  virtual void write(PartText& text) = 0;
  // After the last part.
  virtual void finish() = 0;

  // Builds and writes a part at once (beginning with it, if it is the first).
  void write_part(const StructuredDocument& part);

 private:
  bool begun_ = false;
  std::unique_ptr<PartText> text_;
};

std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink);
// `body_sink`, when given, takes the page's contents list and body from their spools
// instead of `sink` (which it follows: what `sink` took comes first).
using SpoolSink = std::function<void(Spool& spool)>;
std::unique_ptr<DocumentWriter> html_writer(ExportSink sink, SpoolSink body_sink = nullptr);

// A whole document at once.
std::string export_markdown(const StructuredDocument& document);
std::string export_html(const StructuredDocument& document);
