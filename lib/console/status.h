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

// Messages about the input (the document or outline, the files it names): every
// message_pause counts, and so does any other message a program gives about its input
// through count_message. The count tells a strict run whether the input drew any.
void count_message();
int messages_given();
// For a strict run whose output was written in full: true when the input drew
// messages, after saying how many as the last line on standard error
// ("PROGRAM: --strict: 2 messages about the input").
bool strict_run_drew_messages(const char* program);

void tone(uint16_t divisor, uint16_t ticks);
void wait_ticks(uint16_t n);
