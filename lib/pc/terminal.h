// The terminal back end of the emulated PC: the screen drawn on the controlling
// terminal and keys read from it. Only the PC itself uses this.
#pragma once

#include <cstdint>
#include <memory>

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Opens /dev/tty and puts it in the mode keys are read in; nullptr when the process
  // has no controlling terminal.
  static std::unique_ptr<Terminal> open();

  // Brings the terminal up to date with the 80 x 25 cells of `vram` (character,
  // attribute) and puts the terminal cursor at the hardware cursor. Only cells that
  // changed since the last draw are sent, in one write.
  virtual void draw(const uint8_t* vram, int cursor_row, int cursor_col) = 0;

  // A key as the PC keyboard gives it. With `wait` false returns at once; true when a
  // key was taken.
  virtual bool read_key(uint8_t* character, uint8_t* scan, bool wait) = 0;

  virtual void bell() = 0;

  // Gives the terminal back its mode and colours and puts the cursor on a fresh line
  // below the status row. Safe to call from a signal handler and more than once.
  virtual void restore() = 0;
};
