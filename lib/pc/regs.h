// The emulated PC's interrupt call and the one register block of the program.
#pragma once

#include <cstdint>

// The eight 16-bit values through which every DOS and BIOS call passes its values.
// A call sets only the fields its service reads; every other field keeps whatever the
// previous call left there.
struct Regs {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
  uint16_t si;
  uint16_t di;
  uint16_t carry;  // 0 or 1: the carry flag the service returned
  uint16_t flags;  // the whole flags word
};

extern Regs int_regs;

constexpr uint16_t carry_flag = 0x0001;
constexpr uint16_t zero_flag = 0x0040;

// Issues software interrupt `number` with the values of `in`; the values the service
// returns are copied to `out` (carry and flags included) and the returned AX is the
// result. `data` is the memory that DS:DX (DS:SI for INT 21h 47h) points to: a
// NUL-terminated name for 3Dh, a buffer of at least CX bytes for 3Fh, a 64-byte buffer
// for 47h. Services:
//   INT 21h: 30h version, 19h current drive, 47h current directory, 3Dh open,
//            3Eh close, 3Fh read, 42h seek.
//   INT 10h: 02h set cursor, 03h get cursor, 06h scroll window up, 0Fh video mode.
//   INT 16h: 00h read key, 01h key waiting (zero flag clear when one is).
//   INT 1Ah: 00h tick count in CX:DX.
uint16_t pc_interrupt(int number, Regs* in, Regs* out, void* data = nullptr);
