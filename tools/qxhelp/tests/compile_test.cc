// Compiling help sources: the bytes laid out, and the errors with their lines.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "help_files.h"
#include "help_source.h"

namespace qxhelp {
namespace {

using testing_files::bytes;
using testing_files::quoted;

// Compiles `source` and fails the test, quoting the error's line and message, when the compiler
// refuses it; the file is returned either way, so later checks still run against whatever was
// written.
std::string compile_ok(std::string_view source) {
  std::string file;
  SourceError error;
  EXPECT_TRUE(compile_help_source(source, &file, &error))
      << "line " << error.line << ": " << error.message;
  return file;
}

TEST(CompileTest, TinySourceGivesTheBytesWorkedOutByHand) {
  // One topic: title "Hi", lines "ab" and "". Its text starts after the count and the
  // one record, at 2 + 29 = 31 (0x1F). Length list: 2, 2, 0, then the terminator, then
  // 21 unused bytes of 0.
  std::string expected = bytes({0x01, 0x00, 0x1F, 0x00, 0x00, 0x00, 0x02, 0x02, 0x00, 0xFF});
  // The length list takes 25 bytes and four are used (2, 2, 0, 0xFF), so 25 - 4 = 21 pad it out;
  // with no @fill the pad byte is 0.
  expected += std::string(21, '\0');
  expected += "Hiab";
  // "ab\n\n" gives the lines "ab" and "", and the text area holds the title and the lines back to
  // back with no separators, so it reads "Hiab".
  EXPECT_EQ(compile_ok("@topic 0 Hi\nab\n\n"), expected);
}

TEST(CompileTest, EmptySourceHasNoTopics) {
  // Blank lines and @# comments are allowed before the first topic; with no topic the file is only
  // the count, 0 written low byte first.
  EXPECT_EQ(compile_ok(""), bytes({0, 0}));
  EXPECT_EQ(compile_ok("\n\n@# only a comment\n"), bytes({0, 0}));
}

TEST(CompileTest, MissingTopicNumbersBecomeEmptyTopics) {
  std::string file = compile_ok("@topic 2 Two\n");
  // Topics 0 to 2 each get a record: 2 + 3 * 29 = 89 bytes, then the 3 bytes of "Two".
  ASSERT_EQ(file.size(), 2u + 3 * 29 + 3);
  EXPECT_EQ(file.substr(0, 2), bytes({3, 0}));
  // Topics 0 and 1 were never written: each points at the start of the text area with a title of
  // length 0 and the terminator right after it.
  for (int t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    std::string record = file.substr(2 + 29 * t, 29);
    EXPECT_EQ(record.substr(0, 7), bytes({89, 0, 0, 0, 0, 0xFF, 0}));  // text at 2 + 87
  }
  // Topic 2 shares offset 89 and has a title of length 3 and no lines.
  EXPECT_EQ(file.substr(2 + 29 * 2, 7), bytes({89, 0, 0, 0, 3, 0xFF, 0}));
  // The empty topics add no bytes, so the text area is "Two" alone.
  EXPECT_EQ(file.substr(89), "Two");
}

// A title or line starting with @" is quoted and may use \x escapes; @@ stands for a leading @;
// anything else is taken verbatim, blanks included. The quoted line shows that only the last quote
// closes the value, so the inner one is kept.
TEST(CompileTest, TextLinesAreTakenVerbatimOrQuoted) {
  std::string file = compile_ok(
      "@topic 0 @\"T\\x01\"\n"
      "  trailing blanks  \n"
      "@@home\n"
      "@\"a\\\\b\\x7f\"quote\"\n"
      "dos line\r\n"
      "\x80\xb3\xff\n");
  std::string text = file.substr(31);
  // The CR of the CRLF line is dropped, and bytes 0x80 and up pass through unchanged.
  EXPECT_EQ(text, std::string("T\x01") + "  trailing blanks  " + "@home" + "a\\b\x7f\"quote" +
                      "dos line" + "\x80\xb3\xff");
  // Title 2, then 19, 5, 10, 8 and 3: "a\\b\x7f\"quote" counts a, backslash, b, DEL, quote and
  // "quote" as 10 bytes.
  EXPECT_EQ(file.substr(6, 8), bytes({2, 19, 5, 10, 8, 3, 0xFF, 0}));
}

TEST(CompileTest, TwentyThreeLinesNeedNoTerminator) {
  std::string source = "@topic 0 T\n@spare 7E\n";
  for (int i = 0; i < 23; ++i) source += "x\n";
  std::string file = compile_ok(source);
  // Title length 1 plus 23 line lengths fill 24 bytes, so the terminator has no room; the 25th
  // byte is the spare byte 0x7E.
  EXPECT_EQ(file.substr(6, 25), bytes({1}) + std::string(23, '\1') + bytes({0x7E}));
}

TEST(CompileTest, DirectivesPlaceTextAndSpareBytes) {
  std::string file = compile_ok(
      "@fill FF\n"
      "@topic 0 A\n"
      "@at 0x40\n"
      "@spare 01 02\n"
      "@topic 1 B\n"
      "@data 60 AA BB\n");
  // Topic 0 at 0x40, topic 1 right after it; the bytes between the end of the records
  // (60) and 0x40 that @data leaves out are 0.
  ASSERT_EQ(file.size(), 66u);
  // @at 0x40 places topic 0's text at offset 64 instead of at the end of the records.
  EXPECT_EQ(file.substr(2, 4), bytes({0x40, 0, 0, 0}));
  // Title length 1, the terminator, the spare bytes 01 02, then the @fill byte in the 21 bytes
  // left.
  EXPECT_EQ(file.substr(6, 25), bytes({1, 0xFF, 1, 2}) + std::string(21, '\xFF'));
  // Topic 1 has no @at, so its text follows topic 0's one-byte title, at 0x41.
  EXPECT_EQ(file.substr(31, 4), bytes({0x41, 0, 0, 0}));
  // With no @spare, all 23 bytes after the terminator take the fill byte.
  EXPECT_EQ(file.substr(35, 25), bytes({1, 0xFF}) + std::string(23, '\xFF'));
  // Offsets 60 and 61 come from @data, 62 and 63 are gaps written as 0 (the fill byte pads only
  // length lists), then "A" at 0x40 and "B" at 0x41.
  EXPECT_EQ(file.substr(60), bytes({0xAA, 0xBB, 0, 0, 'A', 'B'}));
}

TEST(CompileTest, TopicsMaySharePlacesThatAgree) {
  // Topic 1 at 60 holds the same bytes as topic 0, and @data 0 02 rewrites the count's low byte
  // with the 2 it already holds; bytes that agree may be set twice.
  std::string file = compile_ok("@topic 0 Same\n@topic 1 Same\n@at 60\n@data 0 02\n");
  // Both topics share the single copy of "Same", so the text adds only 4 bytes.
  EXPECT_EQ(file.size(), 2u + 2 * 29 + 4);
  EXPECT_EQ(file.substr(31, 4), bytes({60, 0, 0, 0}));  // topic 1 at 2 + 58
}

TEST(CompileTest, TheLastReachableTopicIs1129) {
  std::string file = compile_ok("@topic 1129 Last\n");
  // The count 1130 is 0x046A, written low byte first.
  EXPECT_EQ(file.substr(0, 2), bytes({0x6A, 0x04}));
  // 1130 records take 2 + 32770 bytes before the 4 bytes of "Last".
  EXPECT_EQ(file.size(), 2u + 1130 * 29 + 4);
}

// `line` is the error line the compiler must report, counted from 1; `message_part` must appear
// somewhere in its message.
struct ErrorCase {
  const char* name;
  std::string source;
  int line;
  const char* message_part;
};

// googletest prints a parameter with this when a case fails; quoted() cuts long sources to their
// first 24 bytes and their length.
void PrintTo(const ErrorCase& c, std::ostream* out) {
  *out << c.name << ": source " << quoted(c.source) << ", line " << c.line << ", message with \""
       << c.message_part << '"';
}

std::string repeat(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

class CompileErrorTest : public testing::TestWithParam<ErrorCase> {};

// Only a part of the message is matched, so the wording around it may change without breaking the
// cases.
TEST_P(CompileErrorTest, NamesTheLineAndTheRule) {
  const ErrorCase& c = GetParam();
  std::string file;
  SourceError error;
  ASSERT_FALSE(compile_help_source(c.source, &file, &error));
  EXPECT_EQ(error.line, c.line) << error.message;
  EXPECT_NE(error.message.find(c.message_part), std::string::npos) << error.message;
}

// A help file may take up to 16 MiB: text or data ending on its last byte is written,
// one byte further is refused.
TEST(LargestFile, SixteenMebibytesAndNoMore) {
  // 16 MiB is 0x1000000 bytes: one byte at 0xFFFFFF or two at 0xFFFFFE end on the last byte, and a
  // one-byte title placed by @at 0xFFFFFF does too.
  const struct {
    const char* source;
    bool written;
  } sources[] = {
      {"@data 0xFFFFFF 41\n", true},        {"@data 0xFFFFFE 41 42\n", true},
      {"@data 0x1000000 41\n", false},      {"@data 0xFFFFFF 41 42\n", false},
      {"@topic 0 T\n@at 0xFFFFFF\n", true}, {"@topic 0 T\n@at 0x1000000\n", false},
  };
  for (const auto& c : sources) {
    std::string file;
    SourceError error;
    EXPECT_EQ(compile_help_source(c.source, &file, &error), c.written) << c.source;
    if (c.written) {
      // Every written case ends exactly at 0x1000000, which is 16 << 20.
      EXPECT_EQ(file.size(), std::size_t{16} << 20) << c.source;
    } else {
      EXPECT_NE(error.message.find("grow past"), std::string::npos) << error.message;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, CompileErrorTest,
    testing::Values(
        ErrorCase{"TitleOver255", "@topic 0 " + std::string(256, 't') + "\n", 1, "at most 255"},
        ErrorCase{"LineOver254", "@topic 0 T\nok\n" + std::string(255, 'x') + "\n", 3,
                  "at most 254"},
        ErrorCase{"MoreThan23Lines", "@topic 4 T\n" + repeat(24, "x\n"), 25, "more than 23"},
        ErrorCase{"NulInLine", std::string("@topic 0 T\na\0b\n", 15), 2, "NUL"},
        ErrorCase{"NulEscapedInLine", "@topic 0 T\n@\"a\\x00\"\n", 2, "NUL"},
        ErrorCase{"NulInTitle", "@topic 0 @\"\\x00\"\n", 1, "NUL"},
        ErrorCase{"TopicRepeated", "@topic 3 A\n@topic 3 B\n", 2, "out of order"},
        ErrorCase{"TopicBackwards", "@topic 3 A\nx\n@topic 2 B\n", 3, "out of order"},
        ErrorCase{"TopicUnreachable", "@topic 1130 T\n", 1, "at most 1130 topics"},
        ErrorCase{"TopicHuge", "@topic 99999999999 T\n", 1, "at most 1130 topics"},
        ErrorCase{"TopicWithoutNumber", "@topic Home\n", 1, "@topic NUMBER"},
        ErrorCase{"TopicNumberRunsIntoTitle", "@topic 5Home\n", 1, "@topic NUMBER"},
        ErrorCase{"TextBeforeFirstTopic", "\nstray\n@topic 0 T\n", 2, "before the first"},
        ErrorCase{"UnknownDirective", "@topic 0 T\n@home\n", 2, "unknown directive"},
        ErrorCase{"BadEscape", "@topic 0 T\n@\"a\\n\"\n", 2, "bad escape"},
        ErrorCase{"ShortHexEscape", "@topic 0 T\n@\"\\x4\"\n", 2, "bad escape"},
        ErrorCase{"UnterminatedQuote", "@topic 0 T\n@\"abc\n", 2, "must end"},
        ErrorCase{"AtOutsideTopic", "@at 40\n", 1, "outside a topic"},
        ErrorCase{"AtTwice", "@topic 0 T\n@at 40\n@at 41\n", 3, "second @at"},
        ErrorCase{"AtNotANumber", "@topic 0 T\n@at forty\n", 2, "@at OFFSET"},
        ErrorCase{"AtOver32Bits", "@topic 0 T\n@at 4294967296\n", 2, "@at OFFSET"},
        ErrorCase{"AtTooFar", "@topic 0 T\n@at 0xFFFFFFF0\n", 2, "grow past"},
        ErrorCase{"SpareTooLong", "@topic 0 T\n@spare 01 02\n" + repeat(22, "x\n") + "@topic 1 U\n",
                  2, "room for 1"},
        ErrorCase{"SpareTooLongAtEnd", "@topic 0 T\n@spare" + repeat(24, " 00") + "\n", 2,
                  "room for 23"},
        ErrorCase{"SpareBadByte", "@topic 0 T\n@spare 1\n", 2, "hexadecimal"},
        ErrorCase{"FillAfterTopic", "@topic 0 T\n@fill FF\n", 2, "before the first"},
        ErrorCase{"FillTwoBytes", "@fill FF FF\n", 1, "one byte"},
        ErrorCase{"DataBadByte", "@data 10 GG\n", 1, "@data OFFSET"},
        ErrorCase{"DataWithoutBytes", "@data 10\n", 1, "@data OFFSET"},
        ErrorCase{"DataOverRecords", "@topic 0 T\n@data 2 FF\n", 2, "topic records"},
        ErrorCase{"TextOverOtherText", "@topic 0 AB\n@topic 1 AC\n@at 60\n", 2,
                  "already set by line 1"}),
    [](const testing::TestParamInfo<ErrorCase>& param) { return param.param.name; });

}  // namespace
}  // namespace qxhelp
