// Controls of the emulated PC for tests: a scripted keyboard, a settable DOS version
// and video mode, and a look at the screen. Tests run the PC headless.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Back to a fresh machine: headless, screen all spaces in attribute 7, hardware cursor
// at 0,0, DOS 5.0, video mode 3, no keys waiting, no reports, no bells.
void pc_test_reset();

void pc_test_set_dos_version(uint8_t major, uint8_t minor);
void pc_test_set_video_mode(uint8_t mode);

// Keys waiting in the keyboard buffer, taken in order by INT 16h. With the buffer
// empty the machine behaves as headless: a key wait gets Esc at once.
void pc_test_push_key(uint8_t character, uint8_t scan);
void pc_test_push_text(const std::string& text);  // printable keys with their scan codes
size_t pc_test_pending_keys();

uint8_t pc_test_char(int row, int col);
uint8_t pc_test_attr(int row, int col);
std::string pc_test_row_text(int row);  // the 80 characters of a row, 0 shown as ' '
void pc_test_hw_cursor(int* row, int* col);
void pc_test_set_hw_cursor(int row, int col);

std::vector<std::string> pc_test_reports();  // texts given to pc_report, in order
int pc_test_bells();                         // tones sounded
int pc_test_pauses();                        // busy loops run
