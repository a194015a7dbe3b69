// Direct video output: output position, text attribute, cursor, cells and rectangles.
#pragma once

#include <cstdint>

constexpr int16_t screen_cols = 80;
constexpr int16_t last_col = 79;
constexpr int16_t status_row = 24;

extern uint16_t screen_seg;  // 0xB000 in video mode 7, else 0xB800
extern int16_t cur_row;      // output position, moved only by set_cursor
extern int16_t cur_col;
extern uint8_t cur_attr;  // attribute of every write and clear

void console_init();
uint8_t get_video_mode();
void set_attr(int16_t attr);
uint8_t get_attr();

// The CRT controller's status port: the base port named in the BIOS data area
// (0040:0063) plus 6. Bit 0 is 1 while the display is in a retrace.
uint16_t crt_status_port();

void get_cursor(int16_t* row, int16_t* col);  // the hardware cursor
void set_cursor(int16_t row, int16_t col);    // hardware cursor and output position

void put_text(uint16_t n, const char* text);
void put_text_advance(uint16_t n, const char* text);

void clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right);
void save_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buf);
void restore_window(int16_t top, int16_t left, int16_t bottom, int16_t right, const uint8_t* buf);

// The only code that touches video memory; `dest` and `src` are byte offsets in
// screen_seg. Stores that would fall past the last cell of the 80 x 25 page are left out.
void vram_put_bytes(uint16_t dest, const uint8_t* src, uint16_t n);
void vram_put_text(uint16_t dest, uint16_t n, const char* text, uint8_t attr);
uint8_t vram_get_byte(uint16_t src);
