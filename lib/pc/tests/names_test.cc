#include "pc/names.h"

#include <gtest/gtest.h>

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

}  // namespace
