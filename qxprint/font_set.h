// The four faces of the type (regular, bold, oblique, bold oblique), found through
// fontconfig and opened with FreeType, with the measures the PDF back end scales
// them by.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <string>

#include "code_page.h"

namespace qxprint {

struct Face {
  FT_Face face = nullptr;
  std::string file;
  std::array<uint32_t, 256> glyph_index{};  // by printer byte, through the code page
};

class FontSet {
 public:
  FontSet() = default;
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  ~FontSet();

  // Finds and opens the faces of `family`; false with `error` set when none is found.
  bool open(const std::string& family, const CodePage& cp, std::string* error);

  // 0 regular, 1 bold, 2 oblique, 3 bold oblique.
  const Face& face(bool bold, bool italic) const {
    return faces_[(bold ? 1 : 0) + (italic ? 2 : 0)];
  }

  // In ems: the advance of a character; the top and bottom of the box-drawing
  // vertical line (U+2502), which a line of text must fill for boxes to join.
  double advance = 0.6;
  double box_top = 0.8;
  double box_bottom = -0.2;
  // The family used instead when the one asked for is not installed; empty otherwise.
  std::string substitute;

 private:
  FT_Library library_ = nullptr;
  std::array<Face, 4> faces_;
};

}  // namespace qxprint
