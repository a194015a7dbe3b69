// Whole-row output, the message pause, and the speaker tone with its clock wait.
#include "console/status.h"

#include <cstdio>
#include <cstring>

#include "console/video.h"
#include "pc/machine.h"
#include "pc/regs.h"

namespace {

constexpr uint16_t clock_interrupt = 0x1A;
constexpr uint32_t message_pause_passes = 30000;

int message_count = 0;

constexpr uint16_t speaker_gate_port = 0x61;
constexpr uint8_t speaker_on_bits = 0x03;  // timer 2 gate and speaker data
constexpr uint16_t timer_command_port = 0x43;
constexpr uint16_t timer_channel2_port = 0x42;
// Channel 2, low byte then high byte, mode 3 (square wave), binary count.
constexpr uint8_t channel2_square_wave = 0xB6;

// Low word of the BIOS tick count (INT 1Ah function 00h).
uint16_t tick_count_low() {
  int_regs.ax = 0x0000;
  pc_interrupt(clock_interrupt, &int_regs, &int_regs);
  return int_regs.dx;
}

}  // namespace

void clear_line(int16_t row) {
  clear_window(row, 0, row, last_col);
  set_cursor(row, 0);
}

void put_line_n(int16_t row, uint16_t n, const char* text) {
  clear_line(row);
  put_text_advance(n, text);
}

void put_line(int16_t row, const char* text) {
  put_line_n(row, static_cast<uint16_t>(strlen(text)), text);
}

void count_message() { ++message_count; }
int messages_given() { return message_count; }

bool strict_run_drew_messages(const char* program) {
  if (message_count == 0) return false;
  std::fprintf(stderr, "%s: --strict: %d message%s about the input\n", program, message_count,
               message_count == 1 ? "" : "s");
  return true;
}

void message_pause(const char* text) {
  count_message();
  uint8_t saved_attr = get_attr();
  set_attr(message_attr);
  put_line(status_row, text);
  pc_report(text);
  pc_busy_loop(message_pause_passes);
  set_attr(saved_attr);
}

void tone(uint16_t divisor, uint16_t ticks) {
  pc_out(speaker_gate_port, static_cast<uint8_t>(pc_in(speaker_gate_port) | speaker_on_bits));
  pc_out(timer_command_port, channel2_square_wave);
  pc_out(timer_channel2_port, static_cast<uint8_t>(divisor & 0xFF));
  pc_out(timer_channel2_port, static_cast<uint8_t>(divisor >> 8));
  wait_ticks(ticks);
  pc_out(speaker_gate_port, static_cast<uint8_t>(pc_in(speaker_gate_port) & ~speaker_on_bits));
}

// Counts tick boundaries. The first reading differs from the starting reference 0 (unless
// the tick count's low word is 0) and uses up one count at once, so the wait ends at the
// (n + 1)-th boundary after the call.
void wait_ticks(uint16_t n) {
  uint16_t countdown = static_cast<uint16_t>(n + 2);
  uint16_t reference = 0;
  for (;;) {
    uint16_t reading = tick_count_low();
    if (reading == reference) continue;
    reference = reading;
    if (--countdown == 0) return;
  }
}
