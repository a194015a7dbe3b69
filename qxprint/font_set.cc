/*
 * Finds the four styles of one family and opens them for drawing. For each style, open asks
 * fontconfig through match for a scalable file, opens it with FreeType, and maps every printer
 * byte through the code page to a glyph index. It then measures the regular face for the character
 * advance and the vertical extent of the box-drawing line. The destructor frees the faces, then
 * the FreeType library, then fontconfig's state.
 */
#include "font_set.h"

#include <fontconfig/fontconfig.h>

namespace qxprint {

namespace {

// The file and face index fontconfig picks for a family in one style.
bool match(const std::string& family, bool bold, bool italic, std::string* file, int* index,
           std::string* found_family) {
  // Family, weight, slant and scalability go into the pattern, and both substitution passes run
  // before FcFontMatch. The pattern is destroyed straight after matching because only `found` is
  // read later.
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return false;
  FcChar8* path = nullptr;
  // Without a file name the match is unusable: `ok` stays false, and `file`, `index` and
  // `found_family` keep their old values.
  bool ok = FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch;
  if (ok) {
    *file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(found, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    // fontconfig always finds some font; say which family it is when it is not the one
    // asked for.
    found_family->clear();
    FcChar8* name = nullptr;
    // Walks every family name of the match. The first serves as the fallback, and a
    // case-insensitive equal wins: asking for "dejavu sans mono" gives the font's own spelling
    // "DejaVu Sans Mono".
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      const char* n = reinterpret_cast<const char*>(name);
      if (i == 0) *found_family = n;
      if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
        *found_family = n;
        break;
      }
    }
  }
  FcPatternDestroy(found);
  return ok;
}

}  // namespace

// The faces go first because FT_Done_FreeType also discards faces still open in the library.
FontSet::~FontSet() {
  for (Face& f : faces_) {
    if (f.face != nullptr) FT_Done_Face(f.face);
  }
  if (library_ != nullptr) FT_Done_FreeType(library_);
  // The program's one font set: fontconfig's configuration goes with it.
  FcFini();
}

bool FontSet::open(const std::string& family, const CodePage& cp, std::string* error) {
  substitute.clear();
  if (FT_Init_FreeType(&library_) != 0) {
    *error = "cannot start FreeType";
    return false;
  }
  // Bit 0 of i is bold and bit 1 is italic, the same layout face() uses: i = 3 is bold oblique.
  for (int i = 0; i < 4; ++i) {
    Face& f = faces_[i];
    int index = 0;
    std::string found_family;
    if (!match(family, i & 1, i & 2, &f.file, &index, &found_family)) {
      *error = "font '" + family + "': fontconfig finds no font";
      return false;
    }
    // Only the regular face's match decides `substitute`, and it is set only when that family
    // differs from the request.
    if (i == 0 && FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(found_family.c_str()),
                                     reinterpret_cast<const FcChar8*>(family.c_str())) != 0) {
      substitute = found_family;
    }
    if (FT_New_Face(library_, f.file.c_str(), index, &f.face) != 0) {
      *error = "font '" + family + "': " + f.file + ": FreeType cannot open it";
      return false;
    }
    // Every byte, the pictures of the control codes (ESC ( ^) included.
    for (int c = 0; c < 0x100; ++c) {
      // FT_Get_Char_Index gives 0 for a code point the face lacks, so such bytes draw the face's
      // missing-glyph shape.
      f.glyph_index[c] = FT_Get_Char_Index(f.face, cp.unicode(static_cast<uint8_t>(c)));
    }
  }
  FT_Face regular = faces_[0].face;
  // Guards the divisions below against a face that reports no units per em.
  const double em = regular->units_per_EM > 0 ? regular->units_per_EM : 1000;
  // FT_LOAD_NO_SCALE keeps metrics in font units, so dividing by the em gives ems. An 'M' advance
  // of 1233 in a 2048-unit em gives about 0.602. If loading fails, the default 0.6 stays.
  if (FT_Load_Char(regular, 'M', FT_LOAD_NO_SCALE) == 0 && regular->glyph->advance.x > 0) {
    advance = static_cast<double>(regular->glyph->advance.x) / em;
  }
  // The extent of U+2502 runs from its top bearing down by its height. Without that glyph, the
  // face's ascender and descender stand in.
  if (FT_Load_Char(regular, 0x2502, FT_LOAD_NO_SCALE) == 0 && regular->glyph->metrics.height > 0) {
    box_top = static_cast<double>(regular->glyph->metrics.horiBearingY) / em;
    box_bottom = box_top - static_cast<double>(regular->glyph->metrics.height) / em;
  } else {
    box_top = regular->ascender / em;
    box_bottom = regular->descender / em;
  }
  return true;
}

}  // namespace qxprint
