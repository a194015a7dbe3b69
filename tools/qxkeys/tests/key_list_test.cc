#include "key_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qxkeys {
namespace {

Bindings defaults() { return Bindings{default_scan_map, default_char_map}; }

TEST(KeySpelling, ReadableNamesAndBack) {
  struct Case {
    bool extended;
    int code;
    std::string spelling;
  };
  const Case cases[] = {
      {true, 0x0F, "Shift+Tab"},  {true, 0x10, "Alt+Q"},     {true, 0x3B, "F1"},
      {true, 0x54, "Shift+F1"},   {true, 0x5E, "^F1"},       {true, 0x68, "Alt+F1"},
      {true, 0x83, "Alt+="},      {true, 0x84, "^PgUp"},     {true, 0x45, "scan 0x45"},
      {true, 0x00, "scan 0x00"},  {false, 0, "char 0x00"},   {false, 1, "^A"},
      {false, 8, "Backspace"},    {false, 28, "char 0x1C"},  {false, 32, "Space"},
      {false, '#', "char 0x23"},  {false, '=', "="},         {false, 'a', "a"},
      {false, 127, "^Backspace"}, {false, 200, "char 0xC8"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.extended ? scan_key_spelling(c.code) : char_key_spelling(c.code), c.spelling);
    Key key;
    ASSERT_TRUE(parse_key(c.spelling, &key)) << c.spelling;
    EXPECT_EQ(key.extended, c.extended) << c.spelling;
    EXPECT_EQ(key.code, c.code) << c.spelling;
  }
  // The table's own bytes are accepted too, and numbers in decimal.
  const struct {
    std::string text;
    bool extended;
    int code;
  } others[] = {{"\xB3\x11\xC4", true, 0x0F},
                {std::string("\xE0") + "Q", true, 0x10},
                {"\x1C", false, 28},
                {"scan 69", true, 0x45},
                {"char 255", false, 255}};
  for (const auto& c : others) {
    Key key;
    ASSERT_TRUE(parse_key(c.text, &key)) << c.text;
    EXPECT_EQ(key.extended, c.extended);
    EXPECT_EQ(key.code, c.code);
  }
  for (const char* bad : {"", "F11", "alt+q", "scan 133", "char 256", "scan", "char 0x"}) {
    Key key;
    EXPECT_FALSE(parse_key(bad, &key)) << bad;
  }
}

TEST(CommandSpelling, NamesAndNumbers) {
  EXPECT_EQ(command_spelling(21), "Mark start");
  EXPECT_EQ(command_spelling(117), "Adjust special \xC2\xB6");
  EXPECT_EQ(command_spelling(129), "129");
  EXPECT_EQ(command_spelling(130), "130");
  EXPECT_EQ(command_spelling(65535), "65535");
  const struct {
    const char* text;
    uint16_t command;
  } cases[] = {{"Mark start", 21},
               {"mark START", 21},
               {"Adjust special \x14", 117},
               {"Adjust special \xC2\xB6", 117},
               {"129", 129},
               {"0x81", 129},
               {"Null", 0},
               {"65535", 65535}};
  for (const auto& c : cases) {
    uint16_t command = 1;
    ASSERT_TRUE(parse_command(c.text, &command)) << c.text;
    EXPECT_EQ(command, c.command) << c.text;
  }
  for (const char* bad : {"", "Mark", "65536", "12x", "Null extra"}) {
    uint16_t command = 0;
    EXPECT_FALSE(parse_command(bad, &command)) << bad;
  }
}

TEST(KeyList, DefaultsRoundTrip) {
  const std::string text = format_key_list(defaults());
  EXPECT_NE(text.find("\nF1         = Mark start\n"), std::string::npos);
  EXPECT_NE(text.find("\nShift+Tab  = Tab left\n"), std::string::npos);
  EXPECT_NE(text.find("\n^O         = Tab left\n"), std::string::npos);
  EXPECT_NE(text.find("\nchar 0x23  = Self insert\n"), std::string::npos);
  Bindings parsed;
  ListError error;
  ASSERT_TRUE(parse_key_list(text, &parsed, &error)) << error.line << ": " << error.message;
  EXPECT_EQ(key_file_bytes(parsed), key_file_bytes(defaults()));
}

TEST(KeyList, AnyFileRoundTrips) {
  // Every entry set, with numbers far outside the named commands.
  std::mt19937 random(7);
  std::string bytes(778, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  Bindings bindings;
  apply_key_file_bytes(bytes, &bindings);
  ASSERT_EQ(key_file_bytes(bindings), bytes);
  Bindings parsed;
  ListError error;
  ASSERT_TRUE(parse_key_list(format_key_list(bindings), &parsed, &error)) << error.message;
  EXPECT_EQ(key_file_bytes(parsed), bytes);
}

TEST(KeyList, ShortFileKeepsTheRest) {
  Bindings bindings = defaults();
  apply_key_file_bytes(std::string(266, '\0'), &bindings);
  EXPECT_EQ(bindings.scan[0x3B], 0);
  EXPECT_EQ(bindings.chars, default_char_map);
  apply_key_file_bytes(std::string("\x07", 1), &bindings);
  EXPECT_EQ(bindings.scan[0], 7);
}

TEST(KeyList, Syntax) {
  const std::string text =
      "# a comment\n"
      "\n"
      "  F1 = Mark start   # trailing remark\r\n"
      "F2=Mark end\n"
      "= = Self insert\n"
      "+=Tab\n"
      "Alt+= = Undo\n"
      "scan 0x45 = 130\n"
      "scan   70 = 0x81\n"
      "char 0x23 = Self insert\n"
      "Space = Self insert";
  Bindings b;
  ListError error;
  ASSERT_TRUE(parse_key_list(text, &b, &error)) << error.line << ": " << error.message;
  EXPECT_EQ(b.scan[0x3B], 21);
  EXPECT_EQ(b.scan[0x3C], 22);
  EXPECT_EQ(b.chars['='], 113);
  EXPECT_EQ(b.chars['+'], 69);
  EXPECT_EQ(b.scan[0x83], 105);
  EXPECT_EQ(b.scan[0x45], 130);
  EXPECT_EQ(b.scan[70], 129);
  EXPECT_EQ(b.chars['#'], 113);
  EXPECT_EQ(b.chars[' '], 113);
  EXPECT_EQ(b.scan[0x3D], 0);  // not listed: bound to nothing
  EXPECT_EQ(b.chars['a'], 0);
}

TEST(KeyList, ErrorsNameTheLine) {
  const struct {
    std::string text;
    int line;
    std::string message;
  } cases[] = {
      {"F1 = Mark start\nF1 Mark end\n", 2, "expected 'KEY = COMMAND'"},
      {"\n\nF11 = Mark start\n", 3, "unknown key 'F11'"},
      {"F1 = Mark\n", 1, "unknown command 'Mark'"},
      {"F1 =\n", 1, "missing command after '='"},
      {"F1 = 70000\n", 1, "unknown command '70000'"},
      {"F1 = Grab\n# x\nF1 = Cut\n", 3, "F1 is bound twice (first on line 1)"},
      {"^A = Grab\nchar 1 = Cut\n", 2, "^A is bound twice (first on line 1)"},
  };
  for (const auto& c : cases) {
    Bindings b;
    ListError error;
    EXPECT_FALSE(parse_key_list(c.text, &b, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

}  // namespace
}  // namespace qxkeys
