// One INT 21h call with the registers a test names; the rest are 0.
#pragma once

#include <cstdint>

#include "pc/regs.h"

inline Regs dos(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                void* data = nullptr) {
  Regs r{};
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  Regs out{};
  pc_interrupt(0x21, &r, &out, data);
  return out;
}
