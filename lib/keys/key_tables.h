// The key binding tables: command names, key names, and the two maps from key code to
// command number that hold the current bindings.
#pragma once

#include <array>
#include <cstdint>

constexpr int command_count = 130;    // named commands 0 to 129
constexpr int scan_code_count = 133;  // extended keys, by scan code 0 to 132
constexpr int char_code_count = 256;  // other keys, by character code 0 to 255

// Bytes with a meaning inside key names.
constexpr char alt_prefix = '\xE0';    // a leading 0xE0 stands for Alt
constexpr char shift_prefix = '\x7F';  // a leading 0x7F stands for Shift
constexpr char ctrl_prefix = '^';      // a leading '^' stands for Ctrl
constexpr uint8_t back_tab_scan = 0x0F;

// Names of the editor commands by command number. Command 117 ends in byte 0x14.
extern const std::array<const char*, command_count> command_names;
// Names of the keys (NUL-terminated, code page 437); unnamed codes have "".
extern const std::array<const char*, scan_code_count> scan_key_names;
extern const std::array<const char*, char_code_count> char_key_names;

using ScanMap = std::array<uint16_t, scan_code_count>;
using CharMap = std::array<uint16_t, char_code_count>;

// The bindings the program starts with.
extern const ScanMap default_scan_map;
extern const CharMap default_char_map;

// The current bindings: command numbers indexed by scan code and by character code.
// They start as the defaults; the key binding file replaces them.
extern ScanMap scan_map;
extern CharMap char_map;

// Puts the default bindings back into scan_map and char_map.
void restore_default_bindings();
