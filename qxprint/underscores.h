// Underlined spaces. The formatter underlines a phrase by striking `_` under every
// character of it, spaces included ("ab c" CR "____", or char BS `_` pairs). Under a
// letter the model makes that the underlined letter; a `_` struck on a blank place is
// left as a glyph of its own. This pass, shared by every back end, makes such a `_` an
// underlined space when it stands in a run of underlined cells.
#pragma once

#include "page.h"

namespace qxprint {

// A `_` glyph that is not itself in the underline mode becomes an underlined space
// (code 0x20, underline, and a rule under it) when it, or the chain of such `_` glyphs
// it belongs to (each starting where the one before ends), touches an underlined cell
// or an underline rule on its line. A `_` struck twice (bold) beside text that is not
// bold is an underscore in the text ("snake_case" underlined by overstrike) and stays.
// Returns false, leaving `settled` alone, when the page has no such `_`; otherwise
// `settled` is the page with them changed and its rules joined.
bool settle_underscores(const Page& page, Page* settled);

// The page as every back end reads it: `page` itself, or `*scratch` when a `_` had to
// change.
const Page& with_underlined_spaces(const Page& page, Page* scratch);

}  // namespace qxprint
