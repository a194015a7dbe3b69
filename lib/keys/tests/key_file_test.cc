#include "keys/key_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "dos/bdos.h"
#include "keys/key_tables.h"
#include "pc/testing.h"

namespace {

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    restore_default_bindings();
    dir_ =
        std::filesystem::temp_directory_path() / ("qx_key_file_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    restore_default_bindings();
  }

  // Writes `bytes` as a key binding file and loads it; the handle it had is kept.
  void load(const std::string& bytes) {
    const std::string name = (dir_ / "qx.key").string();
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const int16_t handle = bdos_open(name.c_str(), 2);
    ASSERT_GT(handle, 0);
    read_key_file(handle);
    last_handle_ = handle;
  }

  static void put(std::string& bytes, size_t offset, uint16_t command) {
    bytes[offset] = static_cast<char>(command & 0xFF);
    bytes[offset + 1] = static_cast<char>(command >> 8);
  }

  std::filesystem::path dir_;
  int16_t last_handle_ = -1;
};

TEST_F(KeyFileTest, DefaultKeyNames) {
  struct Case {
    uint16_t command;
    std::string name;
  };
  const Case cases[] = {
      {21, "F1"},
      {61, "^A"},
      {75, "\xB3\x11\xC4"},  // Shift+Tab and ^O: the extended key wins
      {113, "\x1C"},         // lowest character code of Self insert
      {126, std::string("\xE0") + "H"},
      {79, ""},
      {129, ""},
      {130, ""},
      {0x8000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(key_name_for_command(c.command), c.name) << c.command;
}

TEST_F(KeyFileTest, FullFileReplacesBothMaps) {
  std::string bytes(key_file_size, '\0');
  put(bytes, 2 * 0x3C, 66);                       // F2
  put(bytes, key_file_scan_bytes + 2 * 6, 66);    // ^F
  put(bytes, key_file_scan_bytes + 2 * 65, 500);  // 'A': numbers are taken unchanged
  load(bytes);
  EXPECT_STREQ(key_name_for_command(66), "F2");
  EXPECT_EQ(char_map[65], 500);
  EXPECT_STREQ(key_name_for_command(21), "");  // F1 no longer bound
  EXPECT_EQ(char_map[28], 0);
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(KeyFileTest, ShortAndLongFiles) {
  // 266 bytes replace scan_map only.
  std::string scan_only(key_file_scan_bytes, '\0');
  put(scan_only, 2 * 0x3B, 7);
  load(scan_only);
  EXPECT_EQ(scan_map[0x3B], 7);
  EXPECT_EQ(scan_map[0x3C], 0);
  EXPECT_EQ(char_map, default_char_map);
  EXPECT_STREQ(key_name_for_command(61), "^A");

  // An empty file changes nothing.
  restore_default_bindings();
  load("");
  EXPECT_EQ(scan_map, default_scan_map);
  EXPECT_EQ(char_map, default_char_map);

  // A file ending inside an entry replaces only the bytes it holds.
  restore_default_bindings();
  load(std::string("\x05", 1));
  EXPECT_EQ(scan_map[0], 5);
  EXPECT_EQ(scan_map[1], default_scan_map[1]);

  // Bytes behind the two maps are ignored.
  restore_default_bindings();
  std::string large(10000, '\x01');
  load(large);
  EXPECT_EQ(scan_map[132], 0x0101);
  EXPECT_EQ(char_map[255], 0x0101);
  EXPECT_STREQ(key_name_for_command(0x0101), "");  // scan code 0 has the empty name
}

TEST_F(KeyFileTest, HandleIsClosed) {
  load(std::string(key_file_size, '\0'));
  char byte = 0;
  EXPECT_EQ(bdos_read(last_handle_, &byte, 1), 6);  // DOS: invalid handle
}

}  // namespace
