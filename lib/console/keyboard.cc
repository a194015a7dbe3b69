// Keyboard input through the keyboard BIOS: (character code, scan code) pairs.
#include "console/keyboard.h"

#include "pc/regs.h"

namespace {
constexpr uint16_t keyboard_interrupt = 0x16;
}

// Function 01h only looks: the BIOS clears the zero flag while a keystroke waits and leaves it
// queued.
int16_t key_ready() {
  int_regs.ax = 0x0100;
  pc_interrupt(keyboard_interrupt, &int_regs, &int_regs);
  return (int_regs.flags & zero_flag) ? 0 : 1;
}

// Function 00h removes the keystroke, returning the scan code in AH and the character code in AL.
uint8_t read_key(uint8_t* scan) {
  int_regs.ax = 0x0000;
  pc_interrupt(keyboard_interrupt, &int_regs, &int_regs);
  *scan = static_cast<uint8_t>(int_regs.ax >> 8);
  return static_cast<uint8_t>(int_regs.ax & 0xFF);
}

uint8_t get_key(uint8_t* scan) {
  while (!key_ready()) {
  }
  return read_key(scan);
}
