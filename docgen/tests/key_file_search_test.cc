#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "docgen.h"
#include "keys/key_file.h"
#include "keys/key_tables.h"
#include "pc/testing.h"

namespace {

// A key binding file that binds command 5 to the extended key `scan` and nothing else.
std::string bindings_with(uint8_t scan) {
  std::string bytes(key_file_size, '\0');
  bytes[2 * scan] = 5;
  return bytes;
}

// Sets or clears the immutable flag, which keeps even the superuser from writing.
bool set_immutable(const std::string& name, bool on) {
  int fd = open(name.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

class KeyFileSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("qx-keysearch-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    unsetenv("QXDIR");
    unsetenv("QXKEY");
    pc_test_reset();
    restore_default_bindings();
  }
  void TearDown() override {
    set_immutable("qx.key", false);
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(dir_);
    unsetenv("QXKEY");
    restore_default_bindings();
  }
  static void write(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }

  std::filesystem::path old_cwd_;
  std::filesystem::path dir_;
};

// The key binding file is only read, so one that cannot be written is used all the same.
TEST_F(KeyFileSearchTest, FileThatCannotBeWrittenIsUsed) {
  write("qx.key", bindings_with(0x3C));    // F2
  write("mine.key", bindings_with(0x3D));  // F3
  chmod("qx.key", 0444);
  int probe = open("qx.key", O_RDWR);
  if (probe >= 0) {
    close(probe);
    if (!set_immutable("qx.key", true)) GTEST_SKIP() << "qx.key stays writable here";
  }
  setenv("QXKEY", (dir_ / "mine.key").c_str(), 1);

  load_key_bindings();
  EXPECT_STREQ(key_name_for_command(5), "F2");
  EXPECT_TRUE(pc_test_reports().empty());
}

// With no qx.key in the working directory and no QXKEY, qx.key is read from the folder
// QXDIR names, written with or without a separator at its end.
TEST_F(KeyFileSearchTest, QxdirNamesTheFolderOfTheKeyFile) {
  std::filesystem::create_directories("keys");
  write("keys/qx.key", bindings_with(0x3E));  // F4
  const struct {
    std::string qxdir;
    const char* key;  // of command 5
  } folders[] = {
      {(dir_ / "keys").string(), "F4"},
      {(dir_ / "keys").string() + "/", "F4"},
      {"keys", "F4"},
      {(dir_ / "none").string(), "Home"},  // no such folder: the default binding stays
  };
  for (const auto& f : folders) {
    restore_default_bindings();
    setenv("QXDIR", f.qxdir.c_str(), 1);
    load_key_bindings();
    EXPECT_STREQ(key_name_for_command(5), f.key) << f.qxdir;
  }
  unsetenv("QXDIR");
}

}  // namespace
