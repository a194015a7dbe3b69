// The emulated machine's state, shared by the files that make up the PC.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/regs.h"
#include "pc/terminal.h"

namespace pc_internal {

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;
constexpr int vram_bytes = screen_rows * screen_cols * 2;

struct Machine {
  uint8_t vram[vram_bytes];
  int cursor_row = 0;
  int cursor_col = 0;
  uint8_t video_mode = 3;
  uint8_t dos_major = 5;
  uint8_t dos_minor = 0;
  uint8_t port61 = 0;
  uint8_t crt_toggle = 0;
  std::deque<std::pair<uint8_t, uint8_t>> keys;  // (character, scan) waiting
  std::unique_ptr<Terminal> terminal;            // null when headless
  bool stdout_on_terminal = false;               // standard output is that terminal too
  bool testing = false;                          // reports kept, not printed
  std::string program = "qx";
  std::vector<std::string> reports;
  int bells = 0;
  int pauses = 0;
  int idle_key_polls = 0;  // keyboard status questions since the program last did anything else
};

Machine& machine();

// The terminal to wait for a key on, with the status row shown on it below the output
// so far; nullptr when there is none.
Terminal* terminal_for_keys();

// Before standard output is written: when it is the terminal, the status line shown
// for a key wait is taken away.
void before_text_output();

// Before a line on standard error, which is the terminal when there is one: the status
// line is taken away, and an unended line of standard output on the terminal is ended,
// so that the message starts a line of its own.
void before_message();

// Standard output written out; when it is the terminal and its last line is not ended,
// a line end follows on the terminal, so that a line shown next starts on its own.
void end_stdout_line();

void blank_screen();

// DOS error code for an errno value.
uint16_t dos_error(int err);

// The services behind the interrupt call.
void int21(Regs* r, void* data);
void int10(Regs* r);
void int16(Regs* r);
void int1a(Regs* r);

}  // namespace pc_internal
