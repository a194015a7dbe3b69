// The formatter's settings and counters are 16-bit signed integers; arithmetic on
// them wraps as it does on the PC.
#pragma once

#include <cstdint>

inline int16_t wrap16(int32_t value) { return static_cast<int16_t>(value); }
