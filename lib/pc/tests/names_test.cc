#include "pc/names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "scratch_dir.h"

namespace {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(toupper(c));
  return s;
}

std::string dos_form(std::string s) {
  for (char& c : s) c = c == '/' ? '\\' : static_cast<char>(toupper(c));
  return s;
}

TEST(NameResolver, MatchesComponentsIgnoringCaseWithEitherSeparator) {
  ScratchDir dir("pc");
  dir.write("Home/Ann/Docs/memo.txt", "x");
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"C:" + dos_form(dir.path().string()) + "\\HOME\\ANN\\DOCS\\MEMO.TXT",
       dir.path().string() + "/Home/Ann/Docs/memo.txt"},
      {"home/ann/docs/MEMO.TXT", "Home/Ann/Docs/memo.txt"},
      {"HOME\\Ann/docs\\memo.txt", "Home/Ann/Docs/memo.txt"},
      {"c:home/ann", "Home/Ann"},
      {"Home/Ann/Docs/memo.txt", "Home/Ann/Docs/memo.txt"},
      {"home/missing.txt", "Home/missing.txt"},
      {upper(dir.path().string()) + "/HOME", dir.path().string() + "/Home"},
  };
  for (const Case& c : cases) {
    std::string host;
    ASSERT_TRUE(resolve_name(c.name.c_str(), &host)) << c.name;
    EXPECT_EQ(host, c.expected) << c.name;
  }
}

TEST(NameResolver, PrefersAnExactMatchThenTheFirstInByteOrder) {
  ScratchDir dir("pc");
  dir.write("abc", "");
  dir.write("ABC", "");
  dir.write("Abc", "");
  std::string host;
  ASSERT_TRUE(resolve_name("Abc", &host));
  EXPECT_EQ(host, "Abc");
  ASSERT_TRUE(resolve_name("aBC", &host));
  EXPECT_EQ(host, "ABC");
}

TEST(NameResolver, OtherDrivesAndEmptyNamesDoNotResolve) {
  std::string host;
  EXPECT_FALSE(resolve_name("A:\\MEMO", &host));
  EXPECT_FALSE(resolve_name("", &host));
  EXPECT_FALSE(resolve_name("C:", &host));
}

// Run in a folder "work" with "Work" and "WORK" beside it, a name whose folder part is
// the working directory as DOS reports it opens in the working directory itself.
TEST(NameResolver, TheWorkingDirectoryIsNeverASiblingDifferingInCase) {
  ScratchDir dir("pc");
  for (const char* folder : {"Work", "WORK", "work"}) {
    dir.write(std::string(folder) + "/QX.HLP", folder);
    dir.write(std::string(folder) + "/Sub/memo.txt", folder);
  }
  const std::filesystem::path work = dir.path() / "work";
  std::filesystem::current_path(work);
  const std::string dos = "C:\\" + dos_form(work.string().substr(1));
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {dos + "\\QX.HLP", work.string() + "/QX.HLP"},
      {dos + "\\SUB\\MEMO.TXT", work.string() + "/Sub/memo.txt"},
      {"\\" + dos.substr(3) + "/qx.hlp", work.string() + "/QX.HLP"},
      // A host name in other case is not the working directory as DOS reports it.
      {work.string() + "/QX.HLP", work.string() + "/QX.HLP"},
      {dir.path().string() + "/Work/QX.HLP", dir.path().string() + "/Work/QX.HLP"},
  };
  for (const Case& c : cases) {
    std::string host;
    ASSERT_TRUE(resolve_name(c.name.c_str(), &host)) << c.name;
    EXPECT_EQ(host, c.expected) << c.name;
  }
}

// Names are code page 437 bytes: a component that matches nothing as it is, is matched
// again as its UTF-8 reading. A created file keeps its last component as written.
TEST(NameResolver, CodePage437NamesFindTheirUtf8Readings) {
  ScratchDir dir("pc");
  dir.write(
      "\xC3\xBC"
      "ber.txt",
      "u");  // über.txt
  dir.write(
      "Stra\xC3\x9F"
      "e/\xC3\xA9t\xC3\xA9.txt",
      "e");  // Straße/été.txt
  dir.write("\x81-cp437.txt", "c");
  struct Case {
    std::string name;
    NameUse use;
    std::string expected;
  } cases[] = {
      {"\x81"
       "BER.TXT",
       NameUse::open,
       "\xC3\xBC"
       "ber.txt"},
      {"STRA\xE1"
       "E\\\x82T\x82.TXT",
       NameUse::open,
       "Stra\xC3\x9F"
       "e/\xC3\xA9t\xC3\xA9.txt"},
      {"\x81-CP437.TXT", NameUse::open, "\x81-cp437.txt"},  // as it is, first
      {"\x81"
       "BER.TXT",
       NameUse::create,
       "\x81"
       "BER.TXT"},
      {"STRA\xE1"
       "E/\x81.TOC",
       NameUse::create,
       "Stra\xC3\x9F"
       "e/\x81.TOC"},
      {"\x81"
       "NKNOWN\\X",
       NameUse::open,
       "\x81"
       "NKNOWN/X"},
  };
  for (const Case& c : cases) {
    std::string host;
    ASSERT_TRUE(resolve_name(c.name.c_str(), &host, c.use)) << c.name;
    EXPECT_EQ(host, c.expected) << c.name;
  }
}

}  // namespace
