#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docgen.h"
#include "options.h"
#include "pc/testing.h"

namespace {

// Runs `body` in a child without a controlling terminal, with standard output going
// to a file, and gives back what was written there.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fd_ = mkstemp(name_);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    close(fd_);
    std::remove(name_);
  }
  void enter_child() {
    setsid();
    dup2(fd_, 1);
    unsetenv("QXDIR");
    unsetenv("QXKEY");
    if (chdir("/") != 0) std::_Exit(100);  // no help file, no key file
    pc_test_reset();
  }
  std::string written() {
    std::ifstream in(name_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  char name_[32] = "/tmp/qxdoc-stdout-XXXXXX";
  int fd_ = -1;
};

TEST_F(StartUpTest, OldDosStopsWithMessageAndStatusTwo) {
  EXPECT_EXIT(
      {
        enter_child();
        pc_test_set_dos_version(1, 10);
        DocgenOptions options;
        options.outline = "outline.txt";
        docgen_main(options);
      },
      ::testing::ExitedWithCode(exit_old_dos), "");
  EXPECT_EQ(written(), "Must use DOS 2.0 or greater");
}

// Without a help file and an outline: the banner, the prompt given up headless, then
// "Help unavailable". Exits with the number of the first check that failed.
[[noreturn]] void run_without_files() {
  const int status = docgen_main(DocgenOptions{});
  const std::vector<std::string> want = {"no outline file named", "Help unavailable"};
  if (status != exit_nothing_to_do) std::_Exit(1);
  if (pc_test_reports() != want) std::_Exit(2);
  if (pc_test_row_text(23).rfind("Quillex Documentation Generator 1.2 ", 0) != 0) std::_Exit(3);
  if (pc_test_row_text(24).rfind("Help unavailable ", 0) != 0) std::_Exit(4);
  std::_Exit(0);
}

TEST_F(StartUpTest, BannerThenPromptThenHelpUnavailable) {
  EXPECT_EXIT(
      {
        enter_child();
        run_without_files();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(written(), "");
}

}  // namespace
