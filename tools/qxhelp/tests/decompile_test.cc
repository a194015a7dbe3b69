// Decompiling help files: the plain source of a packed file, and malformed files.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "help_files.h"
#include "help_source.h"

namespace qxhelp {
namespace {

using testing_files::bytes;
using testing_files::help_file;
using testing_files::quoted;
using testing_files::record;

TEST(DecompileTest, PackedFileComesBackAsPlainTopics) {
  // Every form a value can take, in the form the decompiler writes it.
  const std::string source =
      "@topic 0 Introduction\n"
      "Press Alt+H for help.\n"
      "\n"
      "@@ starts with an at sign\n"
      "@\"trailing blank \"\n"
      "@\"tab at the end\\x09\"\n"
      "@\"C:\\\\QX\\x0D\"\n"
      "in\tthe middle, \x80\xB3\xFF and @\"\n"
      "@topic 2 @\" leading blank\"\n"
      "@topic 3 @\"@\"looks quoted\"\n"
      "@topic 4 Title with @ inside and a \" quote\n"
      "last line\n";
  std::string file, text, message;
  SourceError error;
  ASSERT_TRUE(compile_help_source(source, &file, &error)) << error.line << ": " << error.message;
  ASSERT_TRUE(decompile_help_file(file, &text, &message)) << message;
  // Equality of the whole text checks both the topic order and the form chosen for every value.
  EXPECT_EQ(text, source);
}

// Topics 0 to 2, 4, 7 and 8 are left out; topic 5 is kept for its @at 1, topic 6 for its spare
// byte, and topic 9 so the count stays 10.
TEST(DecompileTest, EmptyTopicsAreLeftOutButTheLast) {
  // An empty topic laid out where the compiler puts a missing number is left out; one
  // with its text elsewhere, or its length list set, is kept; the last one gives the count.
  const std::string source =
      "@topic 3 Three\n"
      "@topic 5\n"
      "@at 1\n"
      "@topic 6\n"
      "@spare 01\n"
      "@topic 9\n";
  std::string file, text, message;
  SourceError error;
  ASSERT_TRUE(compile_help_source(source, &file, &error)) << error.line << ": " << error.message;
  ASSERT_TRUE(decompile_help_file(file, &text, &message)) << message;
  EXPECT_EQ(text, source);
}

TEST(DecompileTest, FileWithNoTopicsGivesAnEmptySource) {
  // `text` starts as "x" to show that the result replaces it rather than being appended.
  std::string text = "x", message;
  ASSERT_TRUE(decompile_help_file(bytes({0, 0}), &text, &message)) << message;
  EXPECT_EQ(text, "");
}

struct MalformedCase {
  const char* name;
  std::string file;
  const char* message_part;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
  *out << c.name << ": file " << quoted(c.file) << ", message with \"" << c.message_part << '"';
}

class MalformedFileTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedFileTest, IsRefusedWithAReason) {
  std::string text, message;
  // Each case must be refused and explain why; the text it leaves is not checked.
  EXPECT_FALSE(decompile_help_file(GetParam().file, &text, &message));
  EXPECT_NE(message.find(GetParam().message_part), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedFileTest,
    testing::Values(
        MalformedCase{"Empty", "", "too short"}, MalformedCase{"OneByte", bytes({1}), "too short"},
        MalformedCase{"NegativeCount", bytes({0xFF, 0xFF}), "topic count -1"},
        MalformedCase{"CountBeyondReach", bytes({0x6B, 0x04}) + std::string(32768, '\0'),
                      "topic count 1131"},
        MalformedCase{"RecordsCutShort", bytes({2, 0}) + record(60, bytes({0, 0xFF})), "need 60"},
        MalformedCase{"OffsetPastEnd", help_file({record(100, bytes({0, 0xFF}))}, ""),
                      "runs past the end"},
        MalformedCase{"OffsetNearTop", help_file({record(0xFFFFFFFF, bytes({2, 0xFF}))}, "ab"),
                      "runs past the end"},
        MalformedCase{"TextPastEnd", help_file({record(31, bytes({2, 3, 0xFF}))}, "abcd"),
                      "runs past the end"},
        MalformedCase{"NulInTitle", help_file({record(31, bytes({2, 0xFF}))}, bytes({'a', 0})),
                      "its title holds a NUL"},
        MalformedCase{"NulInLine",
                      help_file({record(31, bytes({1, 0, 2, 0xFF}))}, bytes({'t', 0, 'x'})),
                      "its line 2 holds a NUL"}),
    [](const testing::TestParamInfo<MalformedCase>& param) { return param.param.name; });

}  // namespace
}  // namespace qxhelp
