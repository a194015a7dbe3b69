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

// An empty counting loop of `passes` passes. It takes no time here: the message that
// the designed pause (30000 passes) leaves on the status row is a line on standard
// error already, which needs no time to be read.
void pc_busy_loop(uint32_t passes);

// Program start: keeps descriptors 0, 1 and 2 open (on /dev/null if the caller closed
// them), chooses the terminal or the headless back end (always headless with `batch`),
// and arranges for the terminal to be put back at exit and on every signal from
// outside that ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1 ...). On a
// terminal only the status row is shown, as the terminal's current line
// while a key is awaited. Call first in main.
void pc_start(const char* program_name, bool batch = false);

// True when the program uses a terminal: keys are read from it, so a prompt has
// someone to answer it. False headless.
bool pc_terminal();

// A message that needs a reader: one line "<program>: <text>" on standard error.
void pc_report(const char* text);

// A warning about the input that needs no answer: one line "<program>: <text>" on
// standard error, as pc_report. Never waits for a key.
void pc_warn(const char* text);

// The program's name as given to pc_start ("qxfmt", "qxdoc").
const char* pc_program_name();

// Ends the program: flushes standard output (a failed write turns the status into 3),
// takes the status line away and gives the terminal back its mode, and exits with
// `status`.
[[noreturn]] void pc_exit(int status);
