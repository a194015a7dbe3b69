// Handles opened for reading only are served from cached blocks: every seek and read
// must give the bytes and positions the file itself gives.
#include <gtest/gtest.h>

#include <string>

#include "dos_call.h"
#include "pc/regs.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

uint32_t position(const Regs& r) { return uint32_t{r.dx} << 16 | r.ax; }

// Bytes that tell every position apart over several 64 KiB blocks.
std::string patterned(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

class ReadCache : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    dir_.write("big.bin", bytes_);
  }
  uint16_t open(uint16_t mode) {
    char name[] = "big.bin";
    Regs r = dos(static_cast<uint16_t>(0x3D00 | mode), 0, 0, 0, name);
    EXPECT_EQ(r.carry, 0);
    return r.ax;
  }
  const std::string bytes_ = patterned(5 * 65536 + 1234);
  ScratchDir dir_{"pc"};
};

TEST_F(ReadCache, SeeksAndReadsGiveTheFilesBytesInEveryMode) {
  struct Step {
    uint8_t origin;
    int32_t offset;
    uint16_t count;
  } steps[] = {
      {0, 2, 4},            // near the start
      {0, 65530, 20},       // across a block boundary
      {0, 4 * 65536, 100},  // a block far on (more blocks than the cache keeps)
      {0, 3, 29},           // back at the start
      {1, 1000, 65535},     // relative to the position, a read of nearly two blocks
      {0, 70000, 25},      {1, -50000, 10},  // backwards from the position
      {2, -10, 64},                          // from the end: only 10 bytes are left
      {2, 100, 8},                           // past the end: nothing is read
  };
  for (uint16_t mode :
       {uint16_t{0}, uint16_t{2}}) {  // cached (read only) and uncached (read and write)
    const uint16_t h = open(mode);
    int64_t pos = 0;
    for (const Step& s : steps) {
      Regs seek = dos(static_cast<uint16_t>(0x4200 | s.origin), h,
                      static_cast<uint16_t>(static_cast<uint32_t>(s.offset) >> 16),
                      static_cast<uint16_t>(s.offset & 0xFFFF));
      ASSERT_EQ(seek.carry, 0);
      const int64_t base = s.origin == 0 ? 0 : s.origin == 1 ? pos : int64_t(bytes_.size());
      pos = base + s.offset;
      ASSERT_EQ(position(seek), pos) << "mode " << mode << " offset " << s.offset;
      std::string buf(s.count, '?');
      Regs read = dos(0x3F00, h, s.count, 0, buf.data());
      ASSERT_EQ(read.carry, 0);
      const std::string want =
          pos < int64_t(bytes_.size()) ? bytes_.substr(size_t(pos), s.count) : "";
      ASSERT_EQ(buf.substr(0, read.ax), want) << "mode " << mode << " offset " << s.offset;
      pos += read.ax;
    }
    EXPECT_EQ(dos(0x3E00, h).carry, 0);
  }
}

TEST_F(ReadCache, ASeekBeforeTheStartFailsAndKeepsThePosition) {
  for (uint16_t mode : {uint16_t{0}, uint16_t{2}}) {
    const uint16_t h = open(mode);
    dos(0x4200, h, 0, 10);
    Regs bad = dos(0x4201, h, 0xFFFF, 0xFFF0);  // 16 bytes back from 10
    EXPECT_EQ(bad.carry, 1);
    EXPECT_EQ(bad.ax, 5) << "mode " << mode;
    char c = 0;
    EXPECT_EQ(dos(0x3F00, h, 1, 0, &c).ax, 1);
    EXPECT_EQ(c, bytes_[10]) << "mode " << mode;
    dos(0x3E00, h);
  }
}

TEST_F(ReadCache, AHandleNumberUsedAgainReadsItsNewFile) {
  dir_.write("other.bin", "other bytes");
  const uint16_t first = open(0);
  char c = 0;
  dos(0x3F00, first, 1, 0, &c);
  dos(0x3E00, first);
  char name[] = "other.bin";
  Regs again = dos(0x3D00, 0, 0, 0, name);
  ASSERT_EQ(again.ax, first);  // the lowest free descriptor comes back
  char buf[16] = {};
  EXPECT_EQ(dos(0x3F00, again.ax, 15, 0, buf).ax, 11);
  EXPECT_STREQ(buf, "other bytes");
  dos(0x3E00, again.ax);
}

}  // namespace
