/*
 * Checks the constant key tables against expected values. It spot-checks key names and command
 * names, and sweeps character codes 28 to 255 to prove they name themselves. It also spot-checks
 * both default maps and gives the exact set of commands that no default key reaches. The
 * DefaultBindings checks also require the current scan_map and char_map to equal the defaults when
 * they run.
 */
#include "keys/key_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(KeyNames, SpotChecks) {
  struct Case {
    const char* what;
    std::string actual;
    std::string expected;
  };
  // Each value is wrapped in std::string so embedded bytes such as 0xE0 and 0x14 take part in the
  // comparison. "\xE0" is split from "F1" because a hex escape would absorb the following hex
  // digits. The scan 0x85 case checks the table size, 133, because 0x85 is one past the last
  // index.
  const Case cases[] = {
      {"back-tab arrow", scan_key_names[0x0F], "\xB3\x11\xC4"},
      {"Alt+Q", scan_key_names[0x10], "\xE0Q"},
      {"Alt+H", scan_key_names[0x23], std::string("\xE0") + "H"},
      {"F10", scan_key_names[0x44], "F10"},
      {"Shift+F1", scan_key_names[0x54],
       "\x7F"
       "F1"},
      {"^F10", scan_key_names[0x67], "^F10"},
      {"Alt+F1", scan_key_names[0x68], std::string("\xE0") + "F1"},
      {"Alt+1", scan_key_names[0x78], std::string("\xE0") + "1"},
      {"Alt+=", scan_key_names[0x83], std::string("\xE0") + "="},
      {"^PgUp", scan_key_names[0x84], "^PgUp"},
      {"^Home", scan_key_names[0x77], "^Home"},
      {"scan 0x00", scan_key_names[0x00], ""},
      {"scan 0x0E", scan_key_names[0x0E], ""},
      {"scan 0x45", scan_key_names[0x45], ""},
      {"scan 0x4A", scan_key_names[0x4A], ""},
      {"scan 0x85 is past the table", std::to_string(scan_key_names.size()), "133"},
      {"char 0", char_key_names[0], ""},
      {"^A", char_key_names[1], "^A"},
      {"Backspace", char_key_names[8], "Backspace"},
      {"Tab", char_key_names[9], "Tab"},
      {"Return", char_key_names[13], "Return"},
      {"^Z", char_key_names[26], "^Z"},
      {"Esc", char_key_names[27], "Esc"},
      {"code 28", char_key_names[28], "\x1C"},
      {"code 31", char_key_names[31], "\x1F"},
      {"Space", char_key_names[32], "Space"},
      {"!", char_key_names[33], "!"},
      {"~", char_key_names[126], "~"},
      {"^Backspace", char_key_names[127], "^Backspace"},
      {"code 128", char_key_names[128], "\x80"},
      {"code 200", char_key_names[200], "\xC8"},
      {"code 255", char_key_names[255], "\xFF"},
      {"command 0", command_names[0], "Null"},
      {"command 21", command_names[21], "Mark start"},
      {"command 117", command_names[117], "Adjust special \x14"},
      {"command 128", command_names[128], "Switch to Window"},
      {"command 129", command_names[129], ""},
  };
  // The what label tells apart failures that all come from this one line.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Codes 32 and 127 are skipped because they have word names, Space and ^Backspace.
TEST(KeyNames, OneByteNamesAreTheCodeItself) {
  for (int code = 28; code < 256; ++code) {
    if (code == 32 || code == 127) continue;
    ASSERT_EQ(std::strlen(char_key_names[code]), 1u) << code;
    // The cast matters where char is signed: code 200 is stored as -56 and compares equal to 200
    // only after conversion to uint8_t.
    EXPECT_EQ(static_cast<uint8_t>(char_key_names[code][0]), code) << code;
  }
}

TEST(DefaultBindings, SpotChecks) {
  struct Case {
    const char* what;
    uint16_t actual;
    uint16_t expected;
  };
  const Case cases[] = {
      {"Shift+Tab", default_scan_map[0x0F], 75},
      {"Alt+T", default_scan_map[0x14], 104},
      {"Alt+Y unbound", default_scan_map[0x15], 0},
      {"Alt+P", default_scan_map[0x19], 117},
      {"Alt+H", default_scan_map[0x23], 126},
      {"F1", default_scan_map[0x3B], 21},
      {"F10", default_scan_map[0x44], 30},
      {"Ins", default_scan_map[0x52], 19},
      {"Shift+F10", default_scan_map[0x5D], 40},
      {"Ctrl+F1", default_scan_map[0x5E], 41},
      {"Alt+F3", default_scan_map[0x6A], 127},
      {"Alt+F10", default_scan_map[0x71], 60},
      {"^PrtSc unbound", default_scan_map[0x72], 0},
      {"Ctrl+Home", default_scan_map[0x77], 17},
      {"Alt+8", default_scan_map[0x7F], 95},
      {"Alt+9 unbound", default_scan_map[0x80], 0},
      {"Alt+0", default_scan_map[0x81], 118},
      {"Ctrl+PgUp", default_scan_map[0x84], 13},
      {"char 0", default_char_map[0], 0},
      {"^A", default_char_map[1], 61},
      {"^S", default_char_map[19], 121},
      {"Esc", default_char_map[27], 87},
      {"code 28", default_char_map[28], 113},
      {"^Backspace", default_char_map[127], 112},
      {"code 255", default_char_map[255], 113},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
  EXPECT_EQ(scan_map, default_scan_map);
  EXPECT_EQ(char_map, default_char_map);
}

TEST(DefaultBindings, CommandsWithoutKey) {
  std::vector<bool> bound(65536);
  // A 65536-entry vector lets any uint16_t command value index it without a range check.
  for (uint16_t c : default_scan_map) bound[c] = true;
  for (uint16_t c : default_char_map) bound[c] = true;
  std::vector<int> unbound;
  // Command 0 is left out because every unbound key holds 0. Adding a default binding or
  // renumbering commands changes the expected list below.
  for (int command = 1; command < command_count; ++command) {
    if (!bound[command]) unbound.push_back(command);
  }
  EXPECT_EQ(unbound, (std::vector<int>{1, 2, 3, 4, 79, 92, 100, 103, 111, 114, 129}));
}

}  // namespace
