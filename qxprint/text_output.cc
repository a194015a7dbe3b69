// Plain UTF-8 text: the rows of each page, a form feed at the end of every page.
#include "grid.h"
#include "output.h"

namespace qxprint {

namespace {

class TextWriter : public PageWriter {
 public:
  TextWriter(ByteSink& out, const CodePage& cp) : out_(out), cp_(cp) {}

  void page(const Page& page) override {
    std::string text;
    for (const GridRow& row : lay_out(page)) {
      for (const Cell& cell : row) text += cp_.utf8(cell.code);
      text += '\n';
    }
    text += '\f';
    out_.write(text);
  }

  bool finish() override { return out_.flush(); }

 private:
  ByteSink& out_;
  const CodePage& cp_;
};

}  // namespace

std::unique_ptr<PageWriter> make_text_writer(ByteSink& out, const CodePage& cp) {
  return std::make_unique<TextWriter>(out, cp);
}

}  // namespace qxprint
