// Test controls of the emulated PC.
#include "pc/testing.h"

#include "pc/state.h"

using pc_internal::machine;

namespace {

// PC scan codes of the printable keys of a US keyboard, by character.
uint8_t scan_for(char c) {
  // Each row string lists the keys in scan-code order, so the character at index i of row r has
  // scan code first[r] + i, and the same index in shifted holds the character that key gives with
  // Shift. For example 'q' is row 1, index 0, giving 0x10, and 'W' is row 1, index 1, giving 0x11.
  static const char* const rows[] = {
      "1234567890-=",  // 0x02..
      "qwertyuiop[]",  // 0x10..
      "asdfghjkl;'`",  // 0x1E..
      "\\zxcvbnm,./",  // 0x2B..
  };
  static const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
  static const char* const shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "|ZXCVBNM<>?"};
  if (c == ' ') return 0x39;
  for (int r = 0; r < 4; ++r) {
    for (int i = 0; rows[r][i] != 0; ++i) {
      if (rows[r][i] == c || shifted[r][i] == c) return static_cast<uint8_t>(first[r] + i);
    }
  }
  // Characters on no row, such as tab, newline or other control bytes, get scan code 0.
  return 0;
}

}  // namespace

// Clearing keys leaves the buffer empty, so a key wait gets Esc at once until a test pushes keys.
void pc_test_reset() {
  auto& m = machine();
  m.terminal.reset();
  m.stdout_on_terminal = false;
  m.testing = true;
  pc_internal::blank_screen();
  m.cursor_row = 0;
  m.cursor_col = 0;
  m.video_mode = 3;
  m.dos_major = 5;
  m.dos_minor = 0;
  m.port61 = 0;
  m.keys.clear();
  m.reports.clear();
  m.bells = 0;
  m.pauses = 0;
}

void pc_test_set_dos_version(uint8_t major, uint8_t minor) {
  machine().dos_major = major;
  machine().dos_minor = minor;
}

void pc_test_set_video_mode(uint8_t mode) { machine().video_mode = mode; }

void pc_test_push_key(uint8_t character, uint8_t scan) {
  machine().keys.emplace_back(character, scan);
}

void pc_test_push_text(const std::string& text) {
  for (char c : text) pc_test_push_key(static_cast<uint8_t>(c), scan_for(c));
}

size_t pc_test_pending_keys() { return machine().keys.size(); }

// Video memory holds two bytes per cell, character then attribute, 80 cells per row: row 1, column
// 2 is at (80 + 2) * 2 = 164.
uint8_t pc_test_char(int row, int col) { return machine().vram[(row * 80 + col) * 2]; }

uint8_t pc_test_attr(int row, int col) { return machine().vram[(row * 80 + col) * 2 + 1]; }

std::string pc_test_row_text(int row) {
  std::string s;
  for (int col = 0; col < 80; ++col) {
    const uint8_t c = pc_test_char(row, col);
    s += c == 0 ? ' ' : static_cast<char>(c);
  }
  return s;
}

void pc_test_hw_cursor(int* row, int* col) {
  *row = machine().cursor_row;
  *col = machine().cursor_col;
}

void pc_test_set_hw_cursor(int row, int col) {
  machine().cursor_row = row;
  machine().cursor_col = col;
}

// Returned by value, so the test gets its own list and later reports do not change it.
std::vector<std::string> pc_test_reports() { return machine().reports; }

int pc_test_bells() { return machine().bells; }

int pc_test_pauses() { return machine().pauses; }
