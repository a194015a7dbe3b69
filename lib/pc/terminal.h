// The terminal back end of the emulated PC: the status row shown on the controlling
// terminal and keys read from it. Only the PC itself uses this.
#pragma once

#include <cstdint>
#include <memory>

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Opens /dev/tty and puts it in the mode keys are read in. nullptr when it cannot
  // serve, and the program runs headless: no controlling terminal, standard input or
  // standard error not that terminal, the process not in its foreground process group
  // (a background job), or TERM unset, unknown or without cursor addressing. Nothing is
  // written to the terminal and its mode is left alone in those cases.
  static std::unique_ptr<Terminal> open();

  // True while the process is in the terminal's foreground process group, so it may
  // write to the terminal and change its mode without being stopped.
  virtual bool in_foreground() const = 0;

  // True when descriptor `fd` is this terminal.
  virtual bool is(int fd) const = 0;

  // Shows the status row, 80 cells of (character, attribute), as the terminal's current
  // line, cut to the terminal's width, with the cursor at column `cursor_col`. Nothing
  // is sent when the line on show is already that.
  virtual void show_status(const uint8_t* row, int cursor_col) = 0;

  // Takes the status line away again, so that other output starts at the beginning of
  // a clean line. Nothing when it is not on show.
  virtual void lift() = 0;

  // A key as the PC keyboard gives it; true when a key was taken. With `wait` false
  // returns at once. With `wait` true sleeps until a key, a change of the terminal's
  // size or a signal comes; false for the last two.
  virtual bool read_key(uint8_t* character, uint8_t* scan, bool wait) = 0;

  virtual void bell() = 0;

  // Takes the status line away and gives the terminal back its mode. Safe to call from
  // a signal handler and more than once. Nothing is done while the process is not in
  // the foreground.
  virtual void restore() = 0;
};
