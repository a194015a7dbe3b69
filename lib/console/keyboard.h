// Keyboard input: (character code, scan code) pairs as the PC keyboard BIOS gives them.
#pragma once

#include <cstdint>

int16_t key_ready();              // 1 when a keystroke is waiting, else 0
uint8_t read_key(uint8_t* scan);  // waits for a keystroke and takes it
uint8_t get_key(uint8_t* scan);   // polls key_ready, then read_key
