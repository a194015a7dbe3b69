/*
 * Tests for qualify_path on the test machine. The expected names show the current drive as C, with
 * the scratch directory as the current directory. The tests cover relative, drive-only and rooted
 * names, a drive with no directory, the root, the 79-character limit, a directory too deep to
 * report, and a name filling the buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "dos/bdos.h"
#include "pc/testing.h"
#include "scratch_dir.h"

namespace {

std::string qualified(const std::string& name) {
  char buf[255] = {};
  // At most 254 characters are copied into the zeroed buffer, so it always stays terminated.
  strncpy(buf, name.c_str(), sizeof buf - 1);
  qualify_path(buf);
  return buf;
}

class QualifyPathTest : public ::testing::Test {
 protected:
  void SetUp() override { pc_test_reset(); }
  ScratchDir dir_{"qualify"};
};

TEST_F(QualifyPathTest, CompletesDriveAndDirectory) {
  const std::string here = "C:\\" + dir_.dos_dir() + "\\";
  struct Case {
    std::string in;
    std::string out;
  };
  // A rooted name keeps its own separator style. For "a:memo", current_directory fails, so the
  // name is only drive-qualified. An empty name becomes the directory with its trailing backslash.
  const Case cases[] = {
      {"memo.txt", here + "MEMO.TXT"},
      {"c:memo.txt", here + "MEMO.TXT"},
      {"sub\\..\\x.y", here + "SUB\\..\\X.Y"},
      {"\\tmp\\x", "C:\\TMP\\X"},
      {"/tmp/x", "C:/TMP/X"},
      {"C:\\X", "C:\\X"},
      {"c:/x", "C:/X"},
      {"a:memo", "A:MEMO"},  // no drive A: its directory cannot be had
      {"", here},
  };
  for (const Case& c : cases) EXPECT_EQ(qualified(c.in), c.out) << c.in;
}

TEST_F(QualifyPathTest, RootDirectoryGivesSingleBackslash) {
  std::filesystem::current_path("/");
  EXPECT_EQ(qualified("c:memo"), "C:\\MEMO");
  // At the root DOS reports an empty directory, so dir_text is just "\" of length 1 and gets no
  // second backslash.
  EXPECT_EQ(qualified("memo"), "C:\\MEMO");
  std::filesystem::current_path(dir_.path());
}

TEST_F(QualifyPathTest, TooLongForDirectoryStaysRelative) {
  // "\" + directory + "\" + rest: exactly 79 characters still fit, 80 do not.
  size_t dir_text = dir_.dos_dir().size() + 2;
  ASSERT_LT(dir_text, 70u);
  // The limit is dir_length + rest_length <= 79, so 79 characters are completed and 80 leave the
  // name drive-qualified.
  std::string fits(79 - dir_text, 'f');
  std::string too_long(80 - dir_text, 'g');
  EXPECT_EQ(qualified(fits), "C:\\" + dir_.dos_dir() + "\\" + std::string(fits.size(), 'F'));
  EXPECT_EQ(qualified(too_long), "C:" + std::string(too_long.size(), 'G'));
}

TEST_F(QualifyPathTest, DirectoryDosCannotReportLeavesNameDriveQualified) {
  // DOS reports at most 63 characters of directory.
  std::filesystem::path deep = dir_.path() / std::string(70, 'd');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  // At 70 characters the directory is too deep for DOS to report, so current_directory fails after
  // the drive prefix is added.
  EXPECT_EQ(qualified("memo.txt"), "C:MEMO.TXT");
  std::filesystem::current_path(dir_.path());
}

TEST_F(QualifyPathTest, NameFillingTheBufferIsLeftAlone) {
  std::string name(254, 'n');
  char buf[255];
  memcpy(buf, name.c_str(), 255);
  qualify_path(buf);
  // At 254 characters, length + 2 = 256 >= 255, so the name is only upcased. At 252 characters,
  // 254 < 255, so the drive is added.
  EXPECT_EQ(std::string(buf), std::string(254, 'N'));

  std::string shorter(252, 'n');
  EXPECT_EQ(qualified(shorter), "C:" + std::string(252, 'N'));
}

}  // namespace
