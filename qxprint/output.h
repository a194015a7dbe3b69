// The back ends: each reads the pages of the printer model as they end and writes
// them out at once.
#pragma once

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "code_page.h"
#include "page.h"

namespace qxprint {

// Where the bytes go; remembers the first failed write.
class ByteSink {
 public:
  explicit ByteSink(std::FILE* file) : file_(file) {}
  void write(std::string_view bytes);
  bool flush();
  bool failed() const { return failed_; }
  int error() const { return error_; }

 private:
  std::FILE* file_;
  bool failed_ = false;
  int error_ = 0;
};

class PageWriter : public PageSink {
 public:
  // Ends the document; false when something could not be written.
  virtual bool finish() = 0;
  // Pages made larger than the paper because text lay beyond its edge.
  virtual int enlarged_pages() const { return 0; }
};

std::unique_ptr<PageWriter> make_text_writer(ByteSink& out, const CodePage& cp);
// `colour`: ribbon colours and dimmed page rules besides bold, italic and underline.
std::unique_ptr<PageWriter> make_ansi_writer(ByteSink& out, const CodePage& cp, bool colour);
std::unique_ptr<PageWriter> make_html_writer(ByteSink& out, const CodePage& cp,
                                             std::string_view title);

struct PdfSettings {
  Units paper_width = 0;
  Units paper_height = 0;
  Units left = 0;  // printable origin from the paper's left edge
  Units top = 0;   // top of the form from the paper's top edge
  int pins = 24;   // 9 or 24: where text stands below the print position (page.h)
  std::string font = "DejaVu Sans Mono";
  std::time_t date = 0;  // creation and modification date
  std::string title;
};

// Nullptr with `error` set when no usable font is found; `substitute` is the family
// used when the one asked for is not installed.
std::unique_ptr<PageWriter> make_pdf_writer(ByteSink& out, const CodePage& cp,
                                            const PdfSettings& settings, std::string* error,
                                            std::string* substitute);

}  // namespace qxprint
