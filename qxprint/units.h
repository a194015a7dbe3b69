// Positions and lengths on the paper in one exact integer unit, 1/10800 inch: 1/60,
// 1/72, 1/120, 1/180, 1/216 and 1/360 inch and the advance of every pitch (10, 12, 15,
// 17.14 and 20 cpi, and their double widths) are whole numbers of it, so that no line
// is lost or gained to rounding at the end of a page.
#pragma once

#include <cstdint>

namespace qxprint {

using Units = int64_t;

constexpr Units per_inch = 10800;
constexpr Units per_point = per_inch / 72;

constexpr Units inches(Units n) { return n * per_inch; }
// n / d inch, for the d the commands use (exact by the choice of unit).
constexpr Units fraction(Units n, Units d) { return n * (per_inch / d); }

}  // namespace qxprint
