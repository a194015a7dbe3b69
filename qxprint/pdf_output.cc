// PDF pages through cairo: every glyph drawn once in its cell with the face of its
// style (bold is the bold face), scaled so that a character fills its cell's width
// and a line at 6 lines per inch fills the height (box-drawing characters join);
// underlines as rules. Each page is written out when it ends.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "font_set.h"
#include "output.h"
#include "underscores.h"

namespace qxprint {

namespace {

constexpr double points(Units u) { return static_cast<double>(u) / per_point; }

// Box-drawing lines and block elements (U+2500-U+259F), wherever the code page puts
// them: drawn to fill the line, so that the rows join.
constexpr bool fills_line(char32_t c) { return c >= 0x2500 && c <= 0x259F; }

// The ribbon colours: black, magenta, cyan, violet, yellow, red, green.
constexpr double ribbon_rgb[7][3] = {{0, 0, 0},     {0.8, 0, 0.8}, {0, 0.65, 0.65}, {0.45, 0, 0.8},
                                     {0.8, 0.7, 0}, {0.85, 0, 0},  {0, 0.55, 0}};

// The date in the form of cairo's metadata: "2024-01-31T12:00:00Z".
std::string iso_date(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<ByteSink*>(closure);
  sink->write(std::string_view(reinterpret_cast<const char*>(data), length));
  return sink->failed() ? CAIRO_STATUS_WRITE_ERROR : CAIRO_STATUS_SUCCESS;
}

class PdfWriter : public PageWriter {
 public:
  PdfWriter(ByteSink& out, const CodePage& cp, const PdfSettings& settings)
      : out_(out), cp_(cp), settings_(settings) {}

  ~PdfWriter() override {
    if (cr_ != nullptr) cairo_destroy(cr_);
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
    for (cairo_font_face_t* f : cairo_faces_) {
      if (f != nullptr) cairo_font_face_destroy(f);
    }
    // cairo keeps fonts in caches of its own; they must let go of the FreeType faces
    // before the font set closes them.
    cairo_debug_reset_static_data();
  }

  bool open(std::string* error) {
    if (!fonts_.open(settings_.font, cp_, error)) return false;
    for (int i = 0; i < 4; ++i) {
      cairo_faces_[i] = cairo_ft_font_face_create_for_ft_face(fonts_.face(i & 1, i & 2).face, 0);
    }
    surface_ = cairo_pdf_surface_create_for_stream(
        write_to_sink, &out_, points(settings_.paper_width), points(settings_.paper_height));
    const std::string date = iso_date(settings_.date);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_MOD_DATE, date.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "qxprint 1.0");
    if (!settings_.title.empty()) {
      cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, settings_.title.c_str());
    }
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      *error = std::string("cairo: ") + cairo_status_to_string(cairo_status(cr_));
      return false;
    }
    return true;
  }

  const std::string& substitute() const { return fonts_.substitute; }

  int enlarged_pages() const override { return enlarged_; }

  void page(const Page& placed) override {
    if (failed()) return;
    // A `_` struck to underline a space is drawn as a rule over a space, so that the
    // text layer reads the space.
    const Page& page = with_underlined_spaces(placed, &settled_);
    // Text beyond the paper's edge (a form longer than the paper, a wide right margin)
    // gets a page large enough for it rather than being cut off.
    Units right = settings_.paper_width, bottom = settings_.paper_height;
    for (const Glyph& g : page.glyphs) {
      right = std::max(right, settings_.left + g.x + g.width);
      bottom = std::max(bottom, settings_.top + g.y + fraction(1, 6));
    }
    for (const Rule& r : page.rules) right = std::max(right, settings_.left + r.x1);
    const bool larger = right > settings_.paper_width || bottom > settings_.paper_height;
    if (larger || enlarged_last_) {
      cairo_pdf_surface_set_size(surface_, points(right), points(bottom));
      enlarged_last_ = larger;
      enlarged_ += larger ? 1 : 0;
    }
    draw_glyphs(page);
    draw_rules(page);
    cairo_show_page(cr_);
    ++pages_;
  }

  bool finish() override {
    if (pages_ == 0) {
      // A PDF needs a page: an empty input gives one blank page.
      cairo_show_page(cr_);
    }
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS && !out_.failed();
    return out_.flush() && ok;
  }

 private:
  bool failed() const { return out_.failed() || cairo_status(cr_) != CAIRO_STATUS_SUCCESS; }

  // The height of a line at 6 lines per inch: a box-drawing line fills it.
  double line_points() const { return points(fraction(1, 6)); }
  double size_y() const { return line_points() / (fonts_.box_top - fonts_.box_bottom); }

  // What the glyphs of one cairo call share. A run goes on across lines: cairo places
  // every glyph by its own position, and one call per style rather than per line keeps
  // the work of each page small.
  struct RunStyle {
    int face = 0;
    double xx = 0, yy = 0;
    uint8_t colour = 0;
    bool operator==(const RunStyle&) const = default;
  };

  static double script_scale(const Glyph& g) { return g.script == Script::none ? 1.0 : 2.0 / 3.0; }

  RunStyle style_of(const Glyph& g) const {
    RunStyle s;
    s.face = (g.bold ? 1 : 0) + (g.italic ? 2 : 0);
    const double scale = script_scale(g);
    s.xx = points(g.width) / fonts_.advance * scale;
    // Box-drawing and block characters fill the line to join; text is set at 10 points,
    // a fifth of the line's height less, which writes its line steps as short numbers.
    const bool box = fills_line(cp_.unicode(g.code));
    s.yy = (box ? size_y() : line_points() / 1.2) * scale;
    s.colour = g.colour <= 6 ? g.colour : 0;
    return s;
  }

  // Text stands on the printer's baseline below the print position (page.h). A
  // box-drawing character fills the line from the print position down, the top of its
  // cell, so that the rows join.
  double baseline_of(const Glyph& g) const {
    const double cell_top = points(settings_.top + g.y);
    if (!fills_line(cp_.unicode(g.code))) {
      return points(settings_.top + g.y + baseline_below_position(g.script, settings_.pins));
    }
    const double scale = script_scale(g);
    const double ascent = fonts_.box_top * size_y();
    switch (g.script) {
      case Script::super:
        return cell_top + ascent * scale;
      case Script::sub:
        return cell_top + line_points() / 3 + ascent * scale;
      case Script::none:
        break;
    }
    return cell_top + ascent;
  }

  void draw_glyphs(const Page& page) {
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    std::string text;
    RunStyle run;
    auto flush = [&] {
      if (glyphs.empty()) return;
      cairo_set_font_face(cr_, cairo_faces_[run.face]);
      cairo_matrix_t m;
      cairo_matrix_init_scale(&m, run.xx, run.yy);
      cairo_set_font_matrix(cr_, &m);
      const double* rgb = ribbon_rgb[run.colour];
      cairo_set_source_rgb(cr_, rgb[0], rgb[1], rgb[2]);
      cairo_show_text_glyphs(cr_, text.data(), static_cast<int>(text.size()), glyphs.data(),
                             static_cast<int>(glyphs.size()), clusters.data(),
                             static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
      glyphs.clear();
      clusters.clear();
      text.clear();
    };
    const Glyph* previous = nullptr;
    for (const Glyph& g : page.glyphs) {
      if (previous != nullptr && previous->y == g.y && previous->script == Script::none) {
        // The blanks between words are drawn as spaces of the run before them: the
        // text reads with its spaces, and the page is written as runs of plain text.
        const Units cell = previous->advance;
        const Units gap = g.x - (previous->x + cell);
        if (gap > 0 && cell == previous->width && gap % cell == 0 && gap / cell <= 8) {
          const double baseline = baseline_of(*previous);
          const uint32_t space = fonts_.face(previous->bold, previous->italic).glyph_index[' '];
          for (Units x = previous->x + cell; x < g.x; x += cell) {
            glyphs.push_back(cairo_glyph_t{space, points(settings_.left + x), baseline});
            clusters.push_back(cairo_text_cluster_t{1, 1});
            text += ' ';
          }
        }
      }
      previous = &g;
      const RunStyle s = style_of(g);
      if (!(s == run)) {
        flush();
        run = s;
      }
      const std::string& utf8 = cp_.utf8(g.code);
      const double baseline = baseline_of(g);
      glyphs.push_back(cairo_glyph_t{fonts_.face(g.bold, g.italic).glyph_index[g.code],
                                     points(settings_.left + g.x), baseline});
      clusters.push_back(cairo_text_cluster_t{static_cast<int>(utf8.size()), 1});
      text += utf8;
    }
    flush();
  }

  // Underlines as strokes of a fixed width, 1.5 points under the baseline of normal
  // text on their line.
  void draw_rules(const Page& page) {
    if (page.rules.empty()) return;
    cairo_set_line_width(cr_, 0.6);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    const Units baseline = baseline_below_position(Script::none, settings_.pins);
    uint8_t colour = 255;
    for (const Rule& r : page.rules) {
      if (r.colour != colour) {
        cairo_stroke(cr_);
        colour = r.colour <= 6 ? r.colour : 0;
        cairo_set_source_rgb(cr_, ribbon_rgb[colour][0], ribbon_rgb[colour][1],
                             ribbon_rgb[colour][2]);
      }
      const double y = points(settings_.top + r.y + baseline) + 1.5;
      cairo_move_to(cr_, points(settings_.left + r.x0), y);
      cairo_line_to(cr_, points(settings_.left + r.x1), y);
    }
    cairo_stroke(cr_);
  }

  ByteSink& out_;
  const CodePage& cp_;
  PdfSettings settings_;
  FontSet fonts_;
  cairo_font_face_t* cairo_faces_[4] = {};
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  Page settled_;  // the page with its underlined spaces, when it has any
  int pages_ = 0;
  int enlarged_ = 0;
  bool enlarged_last_ = false;  // the last page had a size of its own
};

}  // namespace

std::unique_ptr<PageWriter> make_pdf_writer(ByteSink& out, const CodePage& cp,
                                            const PdfSettings& settings, std::string* error,
                                            std::string* substitute) {
  auto writer = std::make_unique<PdfWriter>(out, cp, settings);
  if (!writer->open(error)) return nullptr;
  *substitute = writer->substitute();
  return writer;
}

}  // namespace qxprint
