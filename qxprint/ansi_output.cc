// The terminal preview: UTF-8 text with bold, italic and underline as SGR attributes,
// all attributes reset at every line end, a rule between pages. With colour, ribbon
// colours show as foreground colours and the page rules are dimmed.
#include <string>

#include "grid.h"
#include "output.h"

namespace qxprint {

namespace {

// SGR foreground for the ribbon colours 1-6: magenta, cyan, violet (blue), yellow, red,
// green.
constexpr const char* ribbon_sgr[] = {"", "35", "36", "34", "33", "31", "32"};

class AnsiWriter : public PageWriter {
 public:
  AnsiWriter(ByteSink& out, const CodePage& cp, bool colour)
      : out_(out), cp_(cp), colour_(colour) {}

  void page(const Page& page) override {
    std::string text;
    if (page.number > 1) rule(page.number, &text);
    for (const GridRow& row : lay_out(page)) {
      Cell style;  // the attributes in force
      bool any = false;
      for (Cell cell : row) {
        if (!colour_) cell.colour = 0;
        if (!cell.same_style(style)) {
          text += "\x1b[0";
          if (cell.bold) text += ";1";
          if (cell.italic) text += ";3";
          if (cell.underline) text += ";4";
          if (cell.colour > 0 && cell.colour <= 6) {
            text += ';';
            text += ribbon_sgr[cell.colour];
          }
          text += 'm';
          style = cell;
          any = true;
        }
        text += cp_.utf8(cell.code);
      }
      if (any) text += "\x1b[0m";
      text += '\n';
    }
    out_.write(text);
  }

  bool finish() override { return out_.flush(); }

 private:
  void rule(int number, std::string* text) const {
    const std::string label = " page " + std::to_string(number) + " ";
    std::string line;
    if (colour_) line += "\x1b[2m";
    for (int i = 0; i < 8; ++i) line += "\u2500";
    line += label;
    for (size_t i = 8 + label.size(); i < 80; ++i) line += "\u2500";
    if (colour_) line += "\x1b[0m";
    *text += line + '\n';
  }

  ByteSink& out_;
  const CodePage& cp_;
  bool colour_;
};

}  // namespace

std::unique_ptr<PageWriter> make_ansi_writer(ByteSink& out, const CodePage& cp, bool colour) {
  return std::make_unique<AnsiWriter>(out, cp, colour);
}

}  // namespace qxprint
