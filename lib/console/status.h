// Whole-row output, the message pause and the speaker tone.
#pragma once

#include <cstdint>

constexpr uint8_t message_attr = 0x14;  // red on blue

void clear_line(int16_t row);
void put_line_n(int16_t row, uint16_t n, const char* text);
void put_line(int16_t row, const char* text);

// Shows text on the status row in message_attr, pauses, and puts cur_attr back.
// Never waits for a key. Headless, the text also goes to standard error as one line.
void message_pause(const char* text);

void tone(uint16_t divisor, uint16_t ticks);
void wait_ticks(uint16_t n);
