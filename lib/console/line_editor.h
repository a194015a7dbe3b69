// One line of text typed in place on the screen.
#pragma once

#include <cstdint>

constexpr int16_t edit_max_len = 79;
extern int16_t insert_mode;  // 1 insert, 0 overtype; kept from one call to the next

// Edits from the cursor rightwards in `buf` (255 zero-filled bytes). Returns the length
// of the text entered with Enter, or -1 for Esc.
int16_t edit_line(char* buf);
