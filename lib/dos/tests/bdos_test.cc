/*
 * Tests for the DOS handle wrappers, the DOS version and upcase_string on the test machine. The
 * scratch directory holds data.bin with the ten bytes "0123456789". A successful call must leave
 * no report. A failure must leave one status-row report naming the function and DOS's code, and
 * pc_test_reports collects these in order.
 */
#include "dos/bdos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/video.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

class BdosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    console_init();
    dir_.write("data.bin", "0123456789");
  }
  ScratchDir dir_{"bdos"};
};

// Never opened, so the tests expect DOS error 6 for every call on it.
constexpr int16_t not_open = 250;

TEST_F(BdosTest, OpenGivesHandleOrMinusOne) {
  struct Case {
    const char* name;
    uint16_t mode;
    bool opens;
    std::vector<std::string> reports;
  };
  // Modes above 2 are refused before DOS is called. Mode 0x100 OR'd into 0x3D00 would leave AX at
  // 0x3D00. A missing file gives -1 with no report, since bdos_open reports only a bad mode.
  const Case cases[] = {
      {"data.bin", 0, true, {}},
      {"DATA.BIN", 2, true, {}},
      {"missing.bin", 0, false, {}},
      {"data.bin", 3, false, {"open - invalid mode"}},
      {"data.bin", 0x100, false, {"open - invalid mode"}},
  };
  for (const Case& c : cases) {
    pc_test_reset();
    int16_t handle = bdos_open(c.name, c.mode);
    if (c.opens) {
      EXPECT_GT(handle, 0) << c.name;
      bdos_close(handle);
    } else {
      EXPECT_EQ(handle, -1) << c.name << " mode " << c.mode;
    }
    EXPECT_EQ(pc_test_reports(), c.reports) << c.name << " mode " << c.mode;
  }
}

TEST_F(BdosTest, ReadGivesBytesReadAndZeroAtEnd) {
  int16_t handle = bdos_open("data.bin", 0);
  ASSERT_GT(handle, 0);
  char buf[16] = {};
  EXPECT_EQ(bdos_read(handle, buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  // Origin 2 with -3 gives position 7, so a 16-byte read returns the 3 bytes "789", and the next
  // read returns 0. Seeking to 2 from the start and then 1 from the current position reaches '3'.
  bdos_lseek(handle, -3, 2);
  EXPECT_EQ(bdos_read(handle, buf, 16), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(bdos_read(handle, buf, 16), 0);
  bdos_lseek(handle, 2, 0);
  bdos_lseek(handle, 1, 1);
  EXPECT_EQ(bdos_read(handle, buf, 1), 1);
  EXPECT_EQ(buf[0], '3');
  EXPECT_EQ(bdos_error, 0);
  bdos_close(handle);
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(BdosTest, FailuresReportThemselves) {
  char buf[4];
  int result = bdos_read(not_open, buf, sizeof buf);
  EXPECT_EQ(result, 6);
  EXPECT_EQ(bdos_error, 6);
  bdos_lseek(not_open, 0, 0);
  bdos_close(not_open);
  EXPECT_EQ(pc_test_reports(),
            (std::vector<std::string>{"read - bdos 3f returned = 6", "lseek bdos 42 returned = 6",
                                      "close - bdos 3e returned = 6"}));
  // Each message is composed in the work buffer and shown on the status row.
  EXPECT_STREQ(text_work_buffer, "close - bdos 3e returned = 6");
  EXPECT_EQ(pc_test_row_text(status_row).substr(0, 29), "close - bdos 3e returned = 6 ");
  // The test expects the status row to show this text in attribute 0x14.
  EXPECT_EQ(pc_test_attr(status_row, 0), 0x14);
}

TEST_F(BdosTest, SeekBeforeStartIsReported) {
  int16_t handle = bdos_open("data.bin", 0);
  ASSERT_GT(handle, 0);
  // Origin 0 with -1 lies before the start of the file, which the tests expect DOS to refuse with
  // code 5.
  bdos_lseek(handle, -1, 0);
  EXPECT_EQ(pc_test_reports(), std::vector<std::string>{"lseek bdos 42 returned = 5"});
  bdos_close(handle);
}

TEST(UpcaseStringTest, OnlyLowerCaseLettersChange) {
  struct Case {
    std::string in;
    std::string out;
  };
  // Only 'a' to 'z' change. '{', '`', '@' and bytes above 0x7F stay as they are.
  const Case cases[] = {
      {"1a-b", "1A-B"},
      {"", ""},
      {"az{`@AZ", "AZ{`@AZ"},
      {"\x80\x84\xE1x\xFF", "\x80\x84\xE1X\xFF"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    upcase_string(text.data());
    EXPECT_EQ(text, c.out);
  }
}

TEST(DosVersionTest, MajorVersionComesFromDos) {
  pc_test_reset();
  // The machine's default version gives major 5, and after version 1.10 is set, AL gives 1.
  EXPECT_EQ(dos_major_version(), 5);
  pc_test_set_dos_version(1, 10);
  EXPECT_EQ(dos_major_version(), 1);
}

}  // namespace
