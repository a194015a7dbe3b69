// HTML: one <pre> per page, b, i, u, sup and sub for the type styles, ribbon colours
// as inline colours.
#include <string>

#include "grid.h"
#include "output.h"

namespace qxprint {

namespace {

constexpr const char* ribbon_css[] = {"", "#c0c", "#0aa", "#70c", "#bb0", "#c00", "#080"};

void escape(const std::string& s, std::string* out) {
  for (char c : s) {
    switch (c) {
      case '&':
        *out += "&amp;";
        break;
      case '<':
        *out += "&lt;";
        break;
      case '>':
        *out += "&gt;";
        break;
      default:
        *out += c;
    }
  }
}

class HtmlWriter : public PageWriter {
 public:
  HtmlWriter(ByteSink& out, const CodePage437& cp, std::string_view title) : out_(out), cp_(cp) {
    std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    escape(std::string(title), &head);
    head +=
        "</title>\n<style>\n"
        "pre.page { font-family: \"DejaVu Sans Mono\", monospace; width: 80ch;"
        " padding: 1em 2em; margin: 1em auto; border: 1px solid #ccc; }\n"
        "</style>\n</head>\n<body>\n";
    out_.write(head);
  }

  void page(const Page& page) override {
    std::string html = "<pre class=\"page\" id=\"page-" + std::to_string(page.number) + "\">";
    for (const GridRow& row : lay_out(page)) {
      Cell style;
      for (const Cell& cell : row) {
        if (!cell.same_style(style)) {
          close(style, &html);
          open(cell, &html);
          style = cell;
        }
        escape(cp_.utf8(cell.code), &html);
      }
      close(style, &html);
      html += '\n';
    }
    html += "</pre>\n";
    out_.write(html);
  }

  bool finish() override {
    out_.write("</body>\n</html>\n");
    return out_.flush();
  }

 private:
  static void open(const Cell& c, std::string* html) {
    if (c.colour > 0 && c.colour <= 6) {
      *html += "<span style=\"color:";
      *html += ribbon_css[c.colour];
      *html += "\">";
    }
    if (c.bold) *html += "<b>";
    if (c.italic) *html += "<i>";
    if (c.underline) *html += "<u>";
    if (c.script == Script::super) *html += "<sup>";
    if (c.script == Script::sub) *html += "<sub>";
  }

  static void close(const Cell& c, std::string* html) {
    if (c.script == Script::sub) *html += "</sub>";
    if (c.script == Script::super) *html += "</sup>";
    if (c.underline) *html += "</u>";
    if (c.italic) *html += "</i>";
    if (c.bold) *html += "</b>";
    if (c.colour > 0 && c.colour <= 6) *html += "</span>";
  }

  ByteSink& out_;
  const CodePage437& cp_;
};

}  // namespace

std::unique_ptr<PageWriter> make_html_writer(ByteSink& out, const CodePage437& cp,
                                             std::string_view title) {
  return std::make_unique<HtmlWriter>(out, cp, title);
}

}  // namespace qxprint
