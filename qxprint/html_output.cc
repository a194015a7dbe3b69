// HTML: one <pre> per page, b, i, u, sup and sub for the type styles, ribbon colours
// as inline colours. The page keeps its geometry: every character is exactly its
// advance on the paper wide (10 cpi in the page's own style, each other pitch in a span
// of its class, any other advance in a style of its own), so that columns set in
// several pitches line up as on paper, while the text reads as the text output does.
#include <cstdio>
#include <string>

#include "grid.h"
#include "output.h"

namespace qxprint {

namespace {

constexpr const char* ribbon_css[] = {"", "#c0c", "#0aa", "#70c", "#bb0", "#c00", "#080"};

constexpr Units pica = fraction(1, 10);

// The advances of the pitches the printer selects by command, and their classes.
struct PitchClass {
  Units advance;
  const char* name;
};
constexpr PitchClass pitch_classes[] = {
    {fraction(1, 12), "p12"}, {fraction(1, 15), "p15"}, {fraction(7, 120), "p17"},
    {fraction(1, 20), "p20"}, {fraction(1, 5), "p5"},   {fraction(1, 6), "p6"},
    {fraction(2, 15), "p7"},  {fraction(7, 60), "p8"},
};

std::string in_inches(Units u) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6fin", static_cast<double>(u) / per_inch);
  return text;
}

// The custom properties that make a character `advance` wide: --w, the advance, and
// --k, the scale of the type (narrower pitches are set smaller, wider ones spaced out).
std::string advance_properties(Units advance) {
  char k[32];
  std::snprintf(k, sizeof k, "%.6f",
                advance >= pica ? 1.0 : static_cast<double>(advance) / static_cast<double>(pica));
  return "--w:" + in_inches(advance) + ";--k:" + k;
}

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
        "pre.page { font-family: \"DejaVu Sans Mono\", monospace; width: 8in;"
        " padding: 1em 2em; margin: 1em auto; border: 1px solid #ccc;"
        " --w: 0.1in; --k: 1; font-size: 0.166in; line-height: 0.166667in; }\n"
        // Each element sets its characters' advance from its own font: 1ch and the
        // letter spacing after it make --w. Inside the page no element adds to the
        // height of its line, which stays 1/6 inch.
        "pre.page, pre.page * { letter-spacing: calc(var(--w) - 1ch); }\n"
        "pre.page * { line-height: 0; }\n"
        "pre.page span { font-size: calc(0.166in * var(--k)); }\n"
        "pre.page sup, pre.page sub { font-size: calc(0.11in * var(--k)); }\n";
    for (const PitchClass& p : pitch_classes) {
      head += std::string(".") + p.name + " { " + advance_properties(p.advance) + " }\n";
    }
    head += "</style>\n</head>\n<body>\n";
    out_.write(head);
  }

  void page(const Page& page) override {
    std::string html = "<pre class=\"page\" id=\"page-" + std::to_string(page.number) + "\">";
    for (const GridRow& row : lay_out(page)) {
      Cell style;
      Units width = pica;  // the advance of the run in force
      bool run = false;    // a span of its own for the run
      Units pen = 0;       // where the next character would stand on the paper
      for (const Cell& cell : row) {
        const bool moved = cell.x != pen;
        if (!cell.same_style(style) || cell.width != width || moved) {
          close(style, &html);
          if (run) html += "</span>";
          run = cell.width != pica || moved;
          if (run) open_run(cell, cell.x - pen, &html);
          open(cell, &html);
          style = cell;
          width = cell.width;
        }
        escape(cp_.utf8(cell.code), &html);
        pen = cell.x + cell.width;
      }
      close(style, &html);
      if (run) html += "</span>";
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
  // A run of characters of one advance, moved by `shift` from where the last one ended
  // (back, when it was struck over what is there).
  static void open_run(const Cell& c, Units shift, std::string* html) {
    *html += "<span";
    std::string style;
    const PitchClass* known = nullptr;
    for (const PitchClass& p : pitch_classes) {
      if (p.advance == c.width) known = &p;
    }
    if (known != nullptr) {
      *html += " class=\"";
      *html += known->name;
      *html += '"';
    } else if (c.width != pica) {
      style += advance_properties(c.width) + ";";
    }
    if (shift != 0) style += "margin-left:" + in_inches(shift);
    if (!style.empty()) *html += " style=\"" + style + "\"";
    *html += '>';
  }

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
