// The default key bindings, and the current bindings that start from them.
#include "keys/key_tables.h"

namespace {

struct Binding {
  uint8_t code;
  uint16_t command;
};

// Extended keys bound by default, by scan code; every other scan code holds 0.
constexpr Binding default_scan_bindings[] = {
    {0x0F, 75},  // Shift+Tab: Tab left
    // Alt+Q, W, E, R, T
    {0x10, 101},  // Alt+Q: Line drawing
    {0x11, 107},  // Alt+W: Write file
    {0x12, 124},  // Alt+E: Expand LNG
    {0x13, 102},  // Alt+R: Repeat replace
    {0x14, 104},  // Alt+T: Change case
    // Alt+U, I; Alt+P
    {0x16, 105},  // Alt+U: Undo
    {0x17, 120},  // Alt+I: Insert file
    {0x19, 117},  // Alt+P: Adjust special
    // Alt+A, S, D, F, G, H, J, K, L
    {0x1E, 88},   // Alt+A: Settings
    {0x1F, 122},  // Alt+S: Repeat search reverse
    {0x20, 91},   // Alt+D: Delete block
    {0x21, 93},   // Alt+F: Repeat find
    {0x22, 94},   // Alt+G: Switch to file
    {0x23, 126},  // Alt+H: Help
    {0x24, 119},  // Alt+J: Break & Next Line
    {0x25, 96},   // Alt+K: Join line
    {0x26, 97},   // Alt+L: Last DOS command
    // Alt+Z, X, C, V, B, N, M
    {0x2C, 109},  // Alt+Z: Abort
    {0x2D, 108},  // Alt+X: Execute named macro
    {0x2E, 90},   // Alt+C: Center line
    {0x2F, 106},  // Alt+V: Name macro
    {0x30, 89},   // Alt+B: Bullet off
    {0x31, 99},   // Alt+N: Reread file
    {0x32, 98},   // Alt+M: Delete macro
    // F1 to F10: 21 to 30 in order
    {0x3B, 21},  // F1: Mark start
    {0x3C, 22},  // F2: Mark end
    {0x3D, 23},  // F3: Grab
    {0x3E, 24},  // F4: Cut
    {0x3F, 25},  // F5: Shift left
    {0x40, 26},  // F6: Shift right
    {0x41, 27},  // F7: Copy
    {0x42, 28},  // F8: Paste
    {0x43, 29},  // F9: Unmark
    {0x44, 30},  // F10: Paste window
    // Home, Up, PgUp
    {0x47, 5},  // Home: Home
    {0x48, 6},  // Up: Row up
    {0x49, 7},  // PgUp: Page up
    // Left, Right
    {0x4B, 8},  // Left: Col left
    {0x4D, 9},  // Right: Col right
    // End, Down, PgDn, Ins, Del
    {0x4F, 10},  // End: End of screen
    {0x50, 11},  // Down: Row down
    {0x51, 12},  // PgDn: Page down
    {0x52, 19},  // Ins: Insert/Overstrike
    {0x53, 20},  // Del: Delete char
    // Shift+F1 to Shift+F10: 31 to 40 in order
    {0x54, 31},  // Shift+F1: Mark col start
    {0x55, 32},  // Shift+F2: Mark col end
    {0x56, 33},  // Shift+F3: Grab col
    {0x57, 34},  // Shift+F4: Cut col
    {0x58, 35},  // Shift+F5: Remove col
    {0x59, 36},  // Shift+F6: Replace col
    {0x5A, 37},  // Shift+F7: Copy col
    {0x5B, 38},  // Shift+F8: Paste col
    {0x5C, 39},  // Shift+F9: Clear paste
    {0x5D, 40},  // Shift+F10: Change case region
    // Ctrl+F1 to Ctrl+F10: 41 to 50 in order
    {0x5E, 41},  // ^F1: Window 1
    {0x5F, 42},  // ^F2: Window 2
    {0x60, 43},  // ^F3: Window 3
    {0x61, 44},  // ^F4: Window 4
    {0x62, 45},  // ^F5: Window 5
    {0x63, 46},  // ^F6: Window 6
    {0x64, 47},  // ^F7: Window 7
    {0x65, 48},  // ^F8: Window 8
    {0x66, 49},  // ^F9: Window 9
    {0x67, 50},  // ^F10: Window 10
    // Alt+F1 to Alt+F10
    {0x68, 51},   // Alt+F1: DOS window
    {0x69, 52},   // Alt+F2: Exit to DOS
    {0x6A, 127},  // Alt+F3: Do command
    {0x6B, 54},   // Alt+F4: Kill window
    {0x6C, 128},  // Alt+F5: Switch to Window
    {0x6D, 56},   // Alt+F6: Select
    {0x6E, 55},   // Alt+F7: Expand
    {0x6F, 57},   // Alt+F8: Frame/Move
    {0x70, 59},   // Alt+F9: Color/B&W
    {0x71, 60},   // Alt+F10: Select color
    // Ctrl+Left, Ctrl+Right, Ctrl+End, Ctrl+PgDn, Ctrl+Home
    {0x73, 16},  // ^Left: Word left
    {0x74, 15},  // ^Right: Word right
    {0x75, 18},  // ^End: Right of screen
    {0x76, 14},  // ^PgDn: End of file
    {0x77, 17},  // ^Home: Left of screen
    // Alt+1 to Alt+8
    {0x78, 53},   // Alt+1: Backup file
    {0x79, 115},  // Alt+2: Show bindings
    {0x7A, 110},  // Alt+3: Insert number
    {0x7B, 116},  // Alt+4: Repeat key
    {0x7C, 58},   // Alt+5: Edit screen
    {0x7D, 123},  // Alt+6: Goto start marker
    {0x7E, 125},  // Alt+7: Set Delimeters
    {0x7F, 95},   // Alt+8: Ruler
    // Alt+0
    {0x81, 118},  // Alt+0: LNG window
    // Ctrl+PgUp
    {0x84, 13},  // ^PgUp: Start of file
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
