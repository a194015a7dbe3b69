// The terminal back end of the emulated PC: the screen drawn on the controlling
// terminal and keys read from it. Only the PC itself uses this.
#pragma once

#include <cstdint>
#include <memory>

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Opens /dev/tty and puts it in the mode keys are read in. nullptr when it cannot
  // serve, and the program runs headless: no controlling terminal, the process not in
  // its foreground process group (a background job), or TERM unset, unknown or
  // without cursor addressing. Nothing is written to the terminal and its mode is
  // left alone in those cases.
  static std::unique_ptr<Terminal> open();

  // True when standard output is this terminal: the 80 x 25 screen is not drawn over
  // the output; draw() shows the status row alone, as the terminal's current line.
  virtual bool line_mode() const = 0;

  // True while the process is in the terminal's foreground process group, so it may
  // write to the terminal and change its mode without being stopped.
  virtual bool in_foreground() const = 0;

  // True when descriptor `fd` is this terminal.
  virtual bool is(int fd) const = 0;

  // Brings the terminal up to date with the 80 x 25 cells of `vram` (character,
  // attribute) and puts the terminal cursor at the hardware cursor. Only cells that
  // changed since the last draw are sent, in one write. In line mode: the status row
  // as the current line.
  virtual void draw(const uint8_t* vram, int cursor_row, int cursor_col) = 0;

  // Line mode: takes the status row away again, so that other output starts at the
  // beginning of a clean line. Nothing otherwise.
  virtual void lift() = 0;

  // A key as the PC keyboard gives it; true when a key was taken. With `wait` false
  // returns at once. With `wait` true sleeps until a key, a change of the terminal's
  // size or a signal comes; false for the last two.
  virtual bool read_key(uint8_t* character, uint8_t* scan, bool wait) = 0;

  virtual void bell() = 0;

  // Gives the terminal back its mode and colours and puts the cursor on a fresh line
  // below the status row. Safe to call from a signal handler and more than once.
  // Nothing is done while the process is not in the foreground.
  virtual void restore() = 0;
};
