// HTML: one <pre> per page, b, i, u, sup and sub for the type styles, ribbon colours
// as inline colours. The page keeps its geometry: every character is exactly its
// advance on the paper wide (10 cpi in the page's own style; a run of another pitch in
// a span of its class, any other advance in a style of its own, its type scaled to the
// advance), so that columns set in several pitches line up as on paper, while the text
// reads as the text output does.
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

// The custom properties of a run whose characters are `advance` wide: --w, the
// advance, and --s, the horizontal scale of the type against 10 cpi.
std::string advance_properties(Units advance) {
  char scale[32];
  std::snprintf(scale, sizeof scale, "%.6f",
                static_cast<double>(advance) / static_cast<double>(pica));
  return "--w:" + in_inches(advance) + ";--s:" + scale;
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
  HtmlWriter(ByteSink& out, const CodePage& cp, std::string_view title) : out_(out), cp_(cp) {
    std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    escape(std::string(title), &head);
    head +=
        "</title>\n<style>\n"
        "pre.page { font-family: \"DejaVu Sans Mono\", monospace; width: 8in;"
        " padding: 1em 2em; margin: 1em auto; border: 1px solid #ccc;"
        " font-size: 0.166in; line-height: 0.166667in; --w: 0.1in; --s: 1; }\n"
        // Every character 1/10 inch wide, whatever the font: 1ch of the element's own
        // font and the spacing after it. Inside the page no element adds to the height
        // of its line, which stays 1/6 inch.
        "pre.page, pre.page * { letter-spacing: calc(0.1in - 1ch); }\n"
        "pre.page * { line-height: 0; }\n"
        // A run of another advance: its characters laid out at 1/10 inch, the type
        // scaled to the advance (narrow for condensed, wide for double width), and the
        // margin after the run making its width the scaled one, n characters of --w.
        "pre.page .run { display: inline-block; line-height: 0.166667in;"
        " transform: scaleX(var(--s)); transform-origin: 0 0;"
        " margin-right: calc(var(--n) * (var(--w) - 0.1in)); }\n";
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
      for (size_t i = 0; i < row.size(); ++i) {
        const Cell& cell = row[i];
        const bool moved = cell.x != pen;
        if (!cell.same_style(style) || cell.width != width || moved) {
          close(style, &html);
          if (run) html += "</span>";
          run = cell.width != pica || moved;
          if (run) open_run(cell, run_length(row, i), cell.x - pen, &html);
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
  // A run of `count` characters of one advance, moved by `shift` from where the last
  // one ended (back, when it was struck over what is there).
  static void open_run(const Cell& c, size_t count, Units shift, std::string* html) {
    *html += "<span class=\"run";
    std::string style = "--n:" + std::to_string(count) + ";";
    const PitchClass* known = nullptr;
    for (const PitchClass& p : pitch_classes) {
      if (p.advance == c.width) known = &p;
    }
    if (known != nullptr) {
      *html += ' ';
      *html += known->name;
    } else {
      style += advance_properties(c.width) + ";";
    }
    if (shift != 0) style += "margin-left:" + in_inches(shift);
    *html += "\" style=\"" + style + "\">";
  }

  // The cells from `i` on that go in one run: the same style and advance, each where
  // the one before ends.
  static size_t run_length(const GridRow& row, size_t i) {
    size_t j = i + 1;
    while (j < row.size() && row[j].same_style(row[i]) && row[j].width == row[i].width &&
           row[j].x == row[j - 1].x + row[j - 1].width) {
      ++j;
    }
    return j - i;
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
  const CodePage& cp_;
};

}  // namespace

std::unique_ptr<PageWriter> make_html_writer(ByteSink& out, const CodePage& cp,
                                             std::string_view title) {
  return std::make_unique<HtmlWriter>(out, cp, title);
}

}  // namespace qxprint
