// The interrupt call, and the video, keyboard and clock BIOS services.
#include <chrono>
#include <thread>

#include "pc/regs.h"
#include "pc/state.h"

Regs int_regs;

namespace pc_internal {
namespace {

uint8_t lo(uint16_t v) { return static_cast<uint8_t>(v & 0xFF); }
uint8_t hi(uint16_t v) { return static_cast<uint8_t>(v >> 8); }
uint16_t word(uint8_t high, uint8_t low) { return static_cast<uint16_t>((high << 8) | low); }

constexpr uint8_t esc_char = 27;
constexpr uint8_t esc_scan = 0x01;

// Scrolls the window up by `lines` (0 blanks it), filling with spaces in `attr`.
void scroll_up(int lines, uint8_t attr, int top, int left, int bottom, int right) {
  Machine& m = machine();
  if (right >= screen_cols) right = screen_cols - 1;
  if (bottom >= screen_rows) bottom = screen_rows - 1;
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines > height) lines = height;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + lines;
    for (int col = left; col <= right; ++col) {
      uint8_t* cell = &m.vram[(row * screen_cols + col) * 2];
      if (from <= bottom) {
        const uint8_t* src = &m.vram[(from * screen_cols + col) * 2];
        cell[0] = src[0];
        cell[1] = src[1];
      } else {
        cell[0] = ' ';
        cell[1] = attr;
      }
    }
  }
}

// Takes the next key into the front of the queue. With `wait` false only a key that is
// there already; with `wait` true sleeps until a key, a change of the terminal's size or
// a signal comes (false for the last two, so the status line is shown again). Headless
// there is no keyboard: every wait ends at once with Esc.
bool key_available(bool wait) {
  Machine& m = machine();
  if (!m.keys.empty()) return true;
  Terminal* terminal = terminal_for_keys();
  if (terminal == nullptr) {
    m.keys.emplace_back(esc_char, esc_scan);
    return true;
  }
  uint8_t ch = 0;
  uint8_t scan = 0;
  if (terminal->read_key(&ch, &scan, wait)) {
    m.keys.emplace_back(ch, scan);
    return true;
  }
  return false;
}

}  // namespace

void int10(Regs* r) {
  Machine& m = machine();
  switch (hi(r->ax)) {
    case 0x02:
      m.cursor_row = hi(r->dx);
      m.cursor_col = lo(r->dx);
      break;
    case 0x03:
      r->dx = word(static_cast<uint8_t>(m.cursor_row), static_cast<uint8_t>(m.cursor_col));
      r->cx = 0x0607;
      break;
    case 0x06:
      scroll_up(lo(r->ax), hi(r->bx), hi(r->cx), lo(r->cx), hi(r->dx), lo(r->dx));
      break;
    case 0x0F:
      r->ax = word(screen_cols, m.video_mode);
      r->bx = static_cast<uint16_t>(r->bx & 0x00FF);
      break;
    default:
      break;
  }
}

void int16(Regs* r) {
  Machine& m = machine();
  switch (hi(r->ax)) {
    case 0x00:
      while (!key_available(true)) {
      }
      r->ax = word(m.keys.front().second, m.keys.front().first);
      m.keys.pop_front();
      break;
    case 0x01:
      // A program that asks again with nothing done in between is polling for a key:
      // the second question sleeps until there is something to answer.
      if (key_available(m.idle_key_polls++ > 0)) {
        r->ax = word(m.keys.front().second, m.keys.front().first);
        r->flags = static_cast<uint16_t>(r->flags & ~zero_flag);
      } else {
        r->flags = static_cast<uint16_t>(r->flags | zero_flag);
      }
      break;
    default:
      break;
  }
}

void int1a(Regs* r) {
  if (hi(r->ax) != 0x00) return;
  using namespace std::chrono;
  const auto ns = duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
  // 18.2 ticks a second; the count wraps at a day's worth of ticks like the BIOS one.
  const uint64_t ticks = static_cast<uint64_t>(ns) / 1000 * 182 / 10000000 % 0x1800B0;
  r->cx = static_cast<uint16_t>(ticks >> 16);
  r->dx = static_cast<uint16_t>(ticks & 0xFFFF);
  r->ax = 0;
}

}  // namespace pc_internal

uint16_t pc_interrupt(int number, Regs* in, Regs* out, void* data) {
  if (number != 0x16 || (in->ax >> 8) != 0x01) pc_internal::machine().idle_key_polls = 0;
  Regs r = *in;
  r.flags = static_cast<uint16_t>(r.flags & ~carry_flag);
  switch (number) {
    case 0x21:
      pc_internal::int21(&r, data);
      break;
    case 0x10:
      pc_internal::int10(&r);
      break;
    case 0x16:
      pc_internal::int16(&r);
      break;
    case 0x1A:
      pc_internal::int1a(&r);
      break;
    default:
      break;
  }
  r.carry = (r.flags & carry_flag) ? 1 : 0;
  *out = r;
  return r.ax;
}
