/*
 * Tests of the emulated BIOS through pc_interrupt on a machine reset before each test: the
 * scripted keyboard of INT 16h, cursor, video mode and scrolling under INT 10h, the tick clock of
 * INT 1Ah, the speaker gate at port 61h, and which video segment the screen shows. Each result is
 * read from the output registers or from the testing hooks.
 */
#include <gtest/gtest.h>

#include "pc/machine.h"
#include "pc/regs.h"
#include "pc/testing.h"

namespace {

// Registers not named are 0. The return value is compared as AX, for example 0x1C0D, which is scan
// code 0x1C in AH and character 13 in AL.
uint16_t call(int number, uint16_t ax, Regs* out, uint16_t bx = 0, uint16_t cx = 0,
              uint16_t dx = 0) {
  Regs r{};
  r.ax = ax;
  r.bx = bx;
  r.cx = cx;
  r.dx = dx;
  return pc_interrupt(number, &r, out);
}

class Bios : public ::testing::Test {
 protected:
  void SetUp() override { pc_test_reset(); }
  Regs out_{};
};

TEST_F(Bios, KeyboardGivesScriptedKeysInOrderAndPeekingKeepsThem) {
  pc_test_push_key(13, 0x1C);
  pc_test_push_key(0, 0x4B);
  // AH=1 only peeks: a clear zero flag means a key waits, and AX shows it without taking it, so
  // the next AH=0 read gets the same key.
  call(0x16, 0x0100, &out_);
  EXPECT_EQ(out_.flags & zero_flag, 0);
  EXPECT_EQ(out_.ax, 0x1C0D);
  EXPECT_EQ(call(0x16, 0x0000, &out_), 0x1C0D);
  EXPECT_EQ(call(0x16, 0x0000, &out_), 0x4B00);
}

TEST_F(Bios, WithoutAKeyboardEveryWaitEndsAtOnceWithEsc) {
  call(0x16, 0x0100, &out_);
  EXPECT_EQ(out_.flags & zero_flag, 0);
  EXPECT_EQ(call(0x16, 0x0000, &out_), 0x011B);
}

TEST_F(Bios, CursorAndVideoMode) {
  // AH=2 sets the cursor from DX: DH 0x18 is row 24 and DL 0x0A is column 10. AH=3 reads it back
  // into DX.
  call(0x10, 0x0200, &out_, 0, 0, 0x180A);
  call(0x10, 0x0300, &out_);
  EXPECT_EQ(out_.dx, 0x180A);
  EXPECT_EQ(call(0x10, 0x0F00, &out_) & 0xFF, 3);
  pc_test_set_video_mode(7);
  EXPECT_EQ(call(0x10, 0x0F00, &out_) & 0xFF, 7);
  // In mode 7 the BIOS data word at 40:63 gives the monochrome display port, 0x3B4.
  EXPECT_EQ(pc_bios_word(0x40, 0x63), 0x3B4);
}

TEST_F(Bios, ScrollWithZeroLinesBlanksTheWindowInTheGivenAttribute) {
  for (uint16_t off = 0; off < 4000; off += 2) pc_vram_store(0xB800, off, 'x');
  // AH=6 with AL=0 blanks the window instead of scrolling: BH 0x14 is the fill attribute, CX
  // 0x1802 is the top left (row 24, column 2) and DX 0x1805 is the bottom right (row 24, column
  // 5).
  call(0x10, 0x0600, &out_, 0x1400, 0x1802, 0x1805);  // row 24, columns 2..5
  EXPECT_EQ(pc_test_row_text(24).substr(0, 8), "xx    xx");
  EXPECT_EQ(pc_test_attr(24, 2), 0x14);
  EXPECT_EQ(pc_test_attr(24, 6), 7);
  EXPECT_EQ(pc_test_row_text(23).substr(0, 8), "xxxxxxxx");
}

TEST_F(Bios, VideoMemoryOfTheShownSegmentOnly) {
  // Mode 3 shows segment B800, so the store to B000 does not reach the screen, and cell 1 stays
  // the space left by the reset.
  pc_vram_store(0xB800, 0, 'A');
  pc_vram_store(0xB000, 2, 'B');
  pc_vram_store(0xB800, 4000, 'C');  // beyond the screen: dropped
  EXPECT_EQ(pc_test_char(0, 0), 'A');
  EXPECT_EQ(pc_test_char(0, 1), ' ');
  EXPECT_EQ(pc_vram_load(0xB800, 4000), 0);
  pc_test_set_video_mode(7);
  pc_vram_store(0xB000, 2, 'B');
  EXPECT_EQ(pc_test_char(0, 1), 'B');
}

TEST_F(Bios, TheClockMovesForwardByTicks) {
  call(0x1A, 0x0000, &out_);
  // CX holds the high word and DX the low word of the tick count.
  const uint32_t first = (uint32_t{out_.cx} << 16) | out_.dx;
  uint32_t now = first;
  while (now == first) {
    call(0x1A, 0x0000, &out_);
    now = (uint32_t{out_.cx} << 16) | out_.dx;
  }
  // The next reading past a change is a later tick; a loaded machine may skip one.
  EXPECT_GT(now, first);
  EXPECT_LT(now - first, 10u);
}

TEST_F(Bios, TheSpeakerSoundsWhenBothGateBitsAreSet) {
  // Setting bits 0 and 1 of port 61h and then clearing them counts as one tone.
  pc_out(0x61, pc_in(0x61) | 3);
  pc_out(0x61, pc_in(0x61) & ~3);
  EXPECT_EQ(pc_test_bells(), 1);
}

}  // namespace
