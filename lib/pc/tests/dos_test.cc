/*
 * Tests of the emulated DOS INT 21h services for files, drive, directory and version, run against
 * a scratch folder on a reset machine. Relative names resolve in that folder. Each call goes
 * through dos(), and its outcome is read as the carry flag, with AX holding the value or the DOS
 * error code.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "dos_call.h"
#include "pc/regs.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

class DosServices : public ::testing::Test {
 protected:
  void SetUp() override { pc_test_reset(); }
  ScratchDir dir_{"pc"};
};

TEST_F(DosServices, OpenReadSeekClose) {
  // The file is written as Data.BIN and opened as data.bin, so the name match ignores case.
  dir_.write("Data.BIN", "0123456789");
  char name[] = "data.bin";
  // AH=3Dh with AL=0 opens for reading. Handles 0 to 2 are the standard ones, so a new handle is
  // above 2.
  Regs open = dos(0x3D00, 0, 0, 0, name);
  ASSERT_EQ(open.carry, 0);
  const uint16_t h = open.ax;
  EXPECT_GT(h, 2);
  // AH=42h with AL=0 seeks from the start to offset CX:DX, here 0:4, and returns the new position
  // in AX.
  Regs seek = dos(0x4200, h, 0, 4);
  EXPECT_EQ(seek.carry, 0);
  EXPECT_EQ(seek.ax, 4);
  char buf[16] = {};
  // CX asks for 16 bytes, but only the 6 bytes after offset 4 remain. The second read at end of
  // file returns 0.
  Regs read = dos(0x3F00, h, 16, 0, buf);
  EXPECT_EQ(read.carry, 0);
  EXPECT_EQ(read.ax, 6);
  EXPECT_STREQ(buf, "456789");
  EXPECT_EQ(dos(0x3F00, h, 16, 0, buf).ax, 0);
  EXPECT_EQ(dos(0x3E00, h).carry, 0);
}

TEST_F(DosServices, FailuresCarryDosErrorCodes) {
  dir_.write("sub/file", "");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  char pipe[] = "pipe";
  char missing[] = "nothing.here";
  char folder[] = "sub";
  char through_file[] = "sub/file/x";
  // Every call runs while the array is built, in order, before any check.
  struct Case {
    const char* what;
    Regs got;
    uint16_t code;
  } cases[] = {
      {"missing file", dos(0x3D00, 0, 0, 0, missing), 2},
      {"a folder", dos(0x3D00, 0, 0, 0, folder), 5},
      {"through a file", dos(0x3D00, 0, 0, 0, through_file), 3},
      // Read and write: the program would wait on itself as the FIFO's only writer.
      {"a FIFO for reading and writing", dos(0x3D02, 0, 0, 0, pipe), 5},
      // Reading only: a handle's reader seeks, which a FIFO cannot take.
      {"a FIFO for reading", dos(0x3D00, 0, 0, 0, pipe), 5},
      {"a FIFO with no reader for writing", dos(0x3D01, 0, 0, 0, pipe), 5},
      {"read on a closed handle", dos(0x3F00, 0xFFFF, 1, 0, missing), 6},
      {"close on a closed handle", dos(0x3E00, 0x7FFF), 6},
      {"bad access code", dos(0x3D03, 0, 0, 0, missing), 12},
      {"other drive's directory", dos(0x4700, 0, 0, 1, missing), 15},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.carry, 1) << c.what;
    EXPECT_EQ(c.got.ax, c.code) << c.what;
  }
}

TEST_F(DosServices, CurrentDriveIsCAndDirectoryIsReportedTheDosWay) {
  // AL numbers drives from 0 for A, so 2 is C.
  EXPECT_EQ(dos(0x1900).ax & 0xFF, 2);
  char buf[64];
  // DL 0 means the default drive and 3 means C, and both give the same directory.
  for (int drive : {0, 3}) {
    Regs r = dos(0x4700, 0, 0, static_cast<uint16_t>(drive), buf);
    ASSERT_EQ(r.carry, 0);
    EXPECT_EQ(std::string(buf), dir_.dos_dir());
  }
}

// Function 47h fills a 64-byte buffer: a directory of 63 characters fits with its
// terminator, one of 64 does not and is refused (invalid drive), the buffer untouched.
TEST_F(DosServices, CurrentDirectoryFitsInSixtyFourBytes) {
  const size_t base = dir_.dos_dir().size();
  ASSERT_LT(base, 60u) << "the scratch folder's path is too long for this test";
  const struct {
    size_t length;  // of the directory's DOS form, without the terminator
    bool fits;
  } lengths[] = {{62, true}, {63, true}, {64, false}, {65, false}};
  for (const auto& c : lengths) {
    // The directory name takes the rest of the length after the base and one backslash: with a
    // base of 20 and a length of 63, the name is 42 characters, since 20 + 1 + 42 = 63.
    const std::string name(c.length - base - 1, 'D');
    mkdir((dir_.path() / name).c_str(), 0755);
    ASSERT_EQ(chdir((dir_.path() / name).c_str()), 0);
    char buf[80];
    // Filling with 0x7F shows which bytes the call wrote.
    std::memset(buf, 0x7F, sizeof buf);
    Regs r = dos(0x4700, 0, 0, 0, buf);
    // Going back to the scratch folder before the checks keeps a failed check from leaving the
    // working directory in the subfolder.
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    if (c.fits) {
      EXPECT_EQ(r.carry, 0) << c.length;
      EXPECT_EQ(std::string(buf), dir_.dos_dir() + "\\" + name) << c.length;
    } else {
      EXPECT_NE(r.carry, 0) << c.length;
      EXPECT_EQ(r.ax, 15) << c.length;
      EXPECT_EQ(buf[0], 0x7F) << c.length;
    }
    EXPECT_EQ(buf[64], 0x7F) << c.length;  // nothing written past the 64 bytes
  }
}

TEST_F(DosServices, VersionIsFiveUnlessSetOtherwise) {
  // AL holds the major version and AH the minor, so version 1.10 reads as 0x0A01.
  EXPECT_EQ(dos(0x3000).ax, 0x0005);
  pc_test_set_dos_version(1, 10);
  EXPECT_EQ(dos(0x3000).ax, 0x0A01);
}

}  // namespace
