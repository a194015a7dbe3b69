// The default key bindings, and the current bindings that start from them.
#include "key_tables.h"

namespace {

struct Binding {
  uint8_t code;
  uint16_t command;
};

// Extended keys bound by default, by scan code; every other scan code holds 0.
constexpr Binding default_scan_bindings[] = {
    {0x0F, 75},  // Shift+Tab: Tab left
    // Alt+Q, W, E, R, T
    {0x10, 101},
    {0x11, 107},
    {0x12, 124},
    {0x13, 102},
    {0x14, 104},
    // Alt+U, I; Alt+P
    {0x16, 105},
    {0x17, 120},
    {0x19, 117},
    // Alt+A, S, D, F, G, H, J, K, L
    {0x1E, 88},
    {0x1F, 122},
    {0x20, 91},
    {0x21, 93},
    {0x22, 94},
    {0x23, 126},
    {0x24, 119},
    {0x25, 96},
    {0x26, 97},
    // Alt+Z, X, C, V, B, N, M
    {0x2C, 109},
    {0x2D, 108},
    {0x2E, 90},
    {0x2F, 106},
    {0x30, 89},
    {0x31, 99},
    {0x32, 98},
    // F1 to F10: 21 to 30 in order
    {0x3B, 21},
    {0x3C, 22},
    {0x3D, 23},
    {0x3E, 24},
    {0x3F, 25},
    {0x40, 26},
    {0x41, 27},
    {0x42, 28},
    {0x43, 29},
    {0x44, 30},
    // Home, Up, PgUp
    {0x47, 5},
    {0x48, 6},
    {0x49, 7},
    // Left, Right
    {0x4B, 8},
    {0x4D, 9},
    // End, Down, PgDn, Ins, Del
    {0x4F, 10},
    {0x50, 11},
    {0x51, 12},
    {0x52, 19},
    {0x53, 20},
    // Shift+F1 to Shift+F10: 31 to 40 in order
    {0x54, 31},
    {0x55, 32},
    {0x56, 33},
    {0x57, 34},
    {0x58, 35},
    {0x59, 36},
    {0x5A, 37},
    {0x5B, 38},
    {0x5C, 39},
    {0x5D, 40},
    // Ctrl+F1 to Ctrl+F10: 41 to 50 in order
    {0x5E, 41},
    {0x5F, 42},
    {0x60, 43},
    {0x61, 44},
    {0x62, 45},
    {0x63, 46},
    {0x64, 47},
    {0x65, 48},
    {0x66, 49},
    {0x67, 50},
    // Alt+F1 to Alt+F10
    {0x68, 51},
    {0x69, 52},
    {0x6A, 127},
    {0x6B, 54},
    {0x6C, 128},
    {0x6D, 56},
    {0x6E, 55},
    {0x6F, 57},
    {0x70, 59},
    {0x71, 60},
    // Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+PgDn, Ctrl+Home
    {0x73, 16},
    {0x74, 15},
    {0x75, 18},
    {0x76, 14},
    {0x77, 17},
    // Alt+1 to Alt+8
    {0x78, 53},
    {0x79, 115},
    {0x7A, 110},
    {0x7B, 116},
    {0x7C, 58},
    {0x7D, 123},
    {0x7E, 125},
    {0x7F, 95},
    // Alt+0
    {0x81, 118},
    // Ctrl+PgUp
    {0x84, 13},
};

constexpr ScanMap build_default_scan_map() {
  ScanMap m{};
  for (const Binding& b : default_scan_bindings) m[b.code] = b.command;
  return m;
}

constexpr uint16_t options_base = 60;  // ^A gives 61, up to Esc giving 87
constexpr uint16_t search_reverse = 121;
constexpr uint16_t delete_word = 112;
constexpr uint16_t self_insert = 113;

constexpr CharMap build_default_char_map() {
  CharMap m{};
  m[0] = 0;
  for (int code = 1; code <= 27; ++code) m[code] = static_cast<uint16_t>(options_base + code);
  m[19] = search_reverse;  // ^S
  for (int code = 28; code <= 126; ++code) m[code] = self_insert;
  m[127] = delete_word;  // ^Backspace
  for (int code = 128; code <= 255; ++code) m[code] = self_insert;
  return m;
}

}  // namespace

constexpr ScanMap default_scan_map_value = build_default_scan_map();
constexpr CharMap default_char_map_value = build_default_char_map();

const ScanMap default_scan_map = default_scan_map_value;
const CharMap default_char_map = default_char_map_value;

ScanMap scan_map = default_scan_map_value;
CharMap char_map = default_char_map_value;

void restore_default_bindings() {
  scan_map = default_scan_map;
  char_map = default_char_map;
}
