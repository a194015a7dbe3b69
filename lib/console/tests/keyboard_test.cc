/*
 * Tests the keyboard functions against the simulated machine. Keys pushed in order come back in
 * that order as (character, scan) pairs. key_ready leaves a key queued. With no key queued,
 * get_key gets Esc with scan 0x01.
 */
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "pc/testing.h"

namespace {

TEST(KeyboardTest, GetKeyReturnsKeystrokesInOrder) {
  struct Case {
    uint8_t character;
    uint8_t scan;
  };
  const Case cases[] = {{13, 0x1C}, {0, 0x4B}, {0, 0x23}, {'a', 0x1E}};
  pc_test_reset();
  for (const Case& c : cases) pc_test_push_key(c.character, c.scan);
  for (const Case& c : cases) {
    // Starts at a value no row uses, so a call that leaves the scan code unwritten fails the
    // check.
    uint8_t scan = 0xEE;
    EXPECT_EQ(get_key(&scan), c.character);
    EXPECT_EQ(scan, c.scan);
  }
  EXPECT_EQ(pc_test_pending_keys(), 0u);
}

TEST(KeyboardTest, KeyReadyLeavesKeystrokeWaiting) {
  pc_test_reset();
  pc_test_push_key('q', 0x10);
  EXPECT_EQ(key_ready(), 1);
  EXPECT_EQ(key_ready(), 1);
  uint8_t scan;
  EXPECT_EQ(read_key(&scan), 'q');
  EXPECT_EQ(scan, 0x10);
}

TEST(KeyboardTest, WithoutKeyboardGetKeyReportsEsc) {
  pc_test_reset();
  uint8_t scan;
  EXPECT_EQ(get_key(&scan), 27);
  EXPECT_EQ(scan, 0x01);
}

}  // namespace
