// The emulated PC's memory and ports, and the program's start and end on the host.
#pragma once

#include <cstdint>

// Text video memory: 80 x 25 cells of character and attribute. Segment 0xB800 is shown
// in every video mode but 7, segment 0xB000 in mode 7. Stores outside the shown page
// are dropped, loads there give 0.
void pc_vram_store(uint16_t segment, uint16_t offset, uint8_t value);
uint8_t pc_vram_load(uint16_t segment, uint16_t offset);

// A word of the BIOS data area (0040:0063 names the CRT controller's base port).
uint16_t pc_bios_word(uint16_t segment, uint16_t offset);

// I/O ports: the speaker gate (0x61), timer channel 2 (0x42, 0x43) and the CRT status
// port (base + 6), whose bit 0 toggles on every read.
uint8_t pc_in(uint16_t port);
void pc_out(uint16_t port, uint8_t value);

// An empty counting loop of `passes` passes. Its length in time is the host's: the
// message pause (30000 passes) lasts 0.4 s on a terminal and nothing headless. The
// screen is brought up to date before and after it.
void pc_busy_loop(uint32_t passes);

// Program start: keeps descriptors 0, 1 and 2 open (on /dev/null if the caller closed
// them), chooses the terminal or the headless back end (always headless with `batch`),
// and arranges for the terminal to be put back at exit and on SIGINT, SIGTERM and
// SIGHUP. While the screen is drawn on the terminal standard error goes to, what is
// written to standard error is held and shown below the restored screen at the end.
// Call first in main.
void pc_start(const char* program_name, bool batch = false);

// True when no screen is drawn, so messages that need a reader go to standard error:
// headless (no terminal to use: no key can be read either), or standard output is the
// terminal itself (keys are read and the status row is shown while one is awaited).
bool pc_headless();

// A message that needs a reader: with no screen drawn, one line "<program>: <text>" on
// standard error; on a drawn screen the screen shows it and nothing more is done.
void pc_report(const char* text);

// A warning about the input that needs no answer: one line "<program>: <text>" on
// standard error whether or not a screen is drawn (while it is, standard error is held
// and shown below the restored screen at the end). Never waits for a key.
void pc_warn(const char* text);

// The program's name as given to pc_start ("qxfmt", "qxdoc").
const char* pc_program_name();

// Ends the program: flushes standard output (a failed write turns the status into 3),
// brings the screen up to date, gives the terminal back its mode and colours with the
// cursor on a fresh line below the status row, and exits with `status`.
[[noreturn]] void pc_exit(int status);
