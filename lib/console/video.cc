// Direct video output: the output position, the text attribute, the hardware cursor
// through the video BIOS, and cells and rectangles stored straight into video memory.
#include "console/video.h"

#include "pc/machine.h"
#include "pc/regs.h"

uint16_t screen_seg;
int16_t cur_row;
int16_t cur_col;
uint8_t cur_attr;

namespace {

constexpr uint16_t video_interrupt = 0x10;
constexpr uint16_t bytes_per_row = screen_cols * 2;
// One byte past the last cell of the 80 x 25 page: nothing is stored from here on.
constexpr uint32_t page_bytes = 25u * bytes_per_row;

// Byte offset of a cell, in the 16-bit arithmetic of the video segment. A column
// beyond last_col lands on the following row.
uint16_t cell_offset(int16_t row, int16_t col) {
  return static_cast<uint16_t>(row * bytes_per_row + col * 2);
}

// BH = 0: display page 0. BL is not read by the cursor services and keeps its value.
void select_page_zero() { int_regs.bx = static_cast<uint16_t>(int_regs.bx & 0x00FF); }

uint16_t byte_pair(int16_t high, int16_t low) {
  return static_cast<uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
}

}  // namespace

uint16_t crt_status_port() { return static_cast<uint16_t>(pc_bios_word(0x0040, 0x0063) + 6); }

void console_init() {
  uint8_t mode = get_video_mode();
  screen_seg = mode == 7 ? 0xB000 : 0xB800;
  cur_row = 0;
  cur_col = 0;
  set_attr(7);
}

uint8_t get_video_mode() {
  int_regs.ax = 0x0F00;
  pc_interrupt(video_interrupt, &int_regs, &int_regs);
  return static_cast<uint8_t>(int_regs.ax & 0xFF);
}

void set_attr(int16_t attr) { cur_attr = static_cast<uint8_t>(attr & 0xFF); }

uint8_t get_attr() { return cur_attr; }

void get_cursor(int16_t* row, int16_t* col) {
  int_regs.ax = 0x0300;
  select_page_zero();
  pc_interrupt(video_interrupt, &int_regs, &int_regs);
  *row = static_cast<int16_t>(int_regs.dx >> 8);
  *col = static_cast<int16_t>(int_regs.dx & 0xFF);
}

void set_cursor(int16_t row, int16_t col) {
  int_regs.ax = 0x0200;
  select_page_zero();
  int_regs.dx = byte_pair(row, col);
  pc_interrupt(video_interrupt, &int_regs, &int_regs);
  cur_row = row;
  cur_col = col;
}

void put_text(uint16_t n, const char* text) {
  vram_put_text(cell_offset(cur_row, cur_col), n, text, cur_attr);
}

void put_text_advance(uint16_t n, const char* text) {
  put_text(n, text);
  set_cursor(cur_row, static_cast<int16_t>(cur_col + n));
}

void clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right) {
  int_regs.ax = 0x0600;  // AL = 0: blank the whole window
  int_regs.bx = static_cast<uint16_t>((cur_attr << 8) | (int_regs.bx & 0x00FF));
  int_regs.cx = byte_pair(top, left);
  int_regs.dx = byte_pair(bottom, right);
  pc_interrupt(video_interrupt, &int_regs, &int_regs);
}

void save_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buf) {
  uint16_t row_bytes = static_cast<uint16_t>((right - left + 1) * 2);
  for (int16_t row = top; row <= bottom; ++row) {
    uint16_t src = cell_offset(row, left);
    for (uint16_t i = 0; i < row_bytes; ++i) *buf++ = vram_get_byte(static_cast<uint16_t>(src + i));
  }
}

void restore_window(int16_t top, int16_t left, int16_t bottom, int16_t right, const uint8_t* buf) {
  uint16_t row_bytes = static_cast<uint16_t>((right - left + 1) * 2);
  for (int16_t row = top; row <= bottom; ++row) {
    vram_put_bytes(cell_offset(row, left), buf, row_bytes);
    buf += row_bytes;
  }
}

// The stores below are the only writes into video memory. Each one stays inside the
// 80 x 25 page: whatever would fall past its last cell is left out.

void vram_put_bytes(uint16_t dest, const uint8_t* src, uint16_t n) {
  for (uint32_t i = 0; i < n && dest + i < page_bytes; ++i) {
    pc_vram_store(screen_seg, static_cast<uint16_t>(dest + i), src[i]);
  }
}

void vram_put_text(uint16_t dest, uint16_t n, const char* text, uint8_t attr) {
  for (uint32_t i = 0; i < n && dest + 2 * i + 1 < page_bytes; ++i) {
    uint16_t cell = static_cast<uint16_t>(dest + 2 * i);
    pc_vram_store(screen_seg, cell, static_cast<uint8_t>(text[i]));
    pc_vram_store(screen_seg, static_cast<uint16_t>(cell + 1), attr);
  }
}

uint8_t vram_get_byte(uint16_t src) { return pc_vram_load(screen_seg, src); }
