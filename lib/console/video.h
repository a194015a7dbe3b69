// Direct video output: output position, text attribute, cursor, cells and rectangles.
#pragma once

#include <cstdint>

constexpr int16_t screen_cols = 80;
constexpr int16_t last_col = 79;
constexpr int16_t status_row = 24;

extern uint16_t screen_seg;  // 0xB000 in video mode 7, else 0xB800
extern int16_t cur_row;      // output position, moved only by set_cursor
extern int16_t cur_col;
extern uint8_t cur_attr;     // attribute of every write and clear

void console_init();
uint8_t get_video_mode();
void set_attr(int16_t attr);
uint8_t get_attr();

void get_cursor(int16_t* row, int16_t* col);  // the hardware cursor
void set_cursor(int16_t row, int16_t col);    // hardware cursor and output position

void put_text(uint16_t n, const char* text);
void put_text_advance(uint16_t n, const char* text);

void clear_window(int16_t top, int16_t left, int16_t bottom, int16_t right);
void save_window(int16_t top, int16_t left, int16_t bottom, int16_t right, uint8_t* buf);
void restore_window(int16_t top, int16_t left, int16_t bottom, int16_t right,
                    const uint8_t* buf);

// The only code that touches video memory; `dest` and `src` are byte offsets in
// screen_seg.
void vram_put_bytes(uint16_t dest, const uint8_t* src, uint16_t n);
void vram_put_text(uint16_t dest, uint16_t n, const char* text, uint8_t attr);
uint8_t vram_get_byte(uint16_t src);
