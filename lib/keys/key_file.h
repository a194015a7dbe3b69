// The key binding file and the key that invokes a command.
#pragma once

#include <cstdint>

// The file holds scan_map (266 bytes) and then char_map (512 bytes), 16-bit
// little-endian, nothing else.
constexpr int key_file_scan_bytes = 266;
constexpr int key_file_char_bytes = 512;
constexpr int key_file_size = key_file_scan_bytes + key_file_char_bytes;  // 778

// Loads the bindings from an open key binding file into scan_map and char_map, then
// closes the handle. A short file replaces only the bytes it holds.
void read_key_file(int16_t handle);

// The name of the key bound to `command`: the lowest bound scan code first, then the
// lowest bound character code; "" when no key is bound. The name is a constant string.
const char* key_name_for_command(uint16_t command);
