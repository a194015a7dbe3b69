// A writer takes the document model (model.h) to one format. Each format is one
// writer file and its line in the table of formats (formats.cc); nothing else knows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "model.h"

// Where a writer's bytes go.
using ExportSink = std::function<void(std::string_view)>;

class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;
  // Before the first block.
  virtual void begin(const DocumentInfo& document) = 0;
  // The blocks in document order; a block's views hold only during the call.
  virtual void write(const Block& block) = 0;
  // After the last block.
  virtual void finish() = 0;
};

using WriterMaker = std::unique_ptr<DocumentWriter> (*)(ExportSink sink);

// Markdown (CommonMark), in UTF-8.
std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink);
// One standalone HTML5 page, in UTF-8.
std::unique_ptr<DocumentWriter> html_writer(ExportSink sink);
