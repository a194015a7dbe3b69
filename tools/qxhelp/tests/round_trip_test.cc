// Help files of every layout come back byte for byte: decompile, then compile again.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "code_page.h"
#include "help_files.h"
#include "help_layout.h"
#include "help_source.h"

namespace qxhelp {
namespace {

using testing_files::bytes;
using testing_files::help_file;
using testing_files::quoted;
using testing_files::record;

// Decompiles `file`, checks that compiling the source gives `file` again, also when the
// source goes through UTF-8 as the tool writes and reads it, and returns the source.
std::string round_trip(const std::string& file) {
  std::string text, message, again;
  SourceError error;
  EXPECT_TRUE(decompile_help_file(file, &text, &message)) << message;
  std::string from_utf8;
  tool_io::SourceWriter writer;
  tool_io::ConversionError bad;
  EXPECT_TRUE(help_source_to_cp437(tool_io::cp437_to_utf8(text), &from_utf8, &writer, &bad))
      << bad.line << ":" << bad.column << ": " << bad.message;
  // Any substitute means a character did not map back; front() is reached only when streaming the
  // failure message, which happens only when the list is not empty.
  EXPECT_TRUE(writer.substitutes().empty()) << tool_io::describe(writer.substitutes().front());
  EXPECT_EQ(from_utf8, text);
  // The compiler reads the code page 437 text, and its output must match `file` byte for byte.
  EXPECT_TRUE(compile_help_source(text, &again, &error))
      << "line " << error.line << ": " << error.message << "\n"
      << text;
  EXPECT_EQ(again, file) << text;
  return text;
}

struct LayoutCase {
  const char* name;
  std::string file;
  const char* source_part;  // what the decompiled source must spell out
};

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name << ": file " << quoted(c.file) << ", source with " << quoted(c.source_part);
}

class OddLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(OddLayoutTest, ComesBackByteForByte) {
  std::string text = round_trip(GetParam().file);
  EXPECT_NE(text.find(GetParam().source_part), std::string::npos) << text;
}

// 255 title bytes are what a title length of 0xFF reads.
const std::string title_255(255, 'T');

// Bytes 1 to 255: a title of every byte but NUL, each one a character in UTF-8.
std::string every_byte() {
  std::string text;
  for (int b = 1; b < 256; ++b) text.push_back(static_cast<char>(b));
  return text;
}

// A title length of 1 and 23 line lengths of 1: 24 bytes with no terminator, leaving the list's
// last byte to the caller.
std::string twenty_three_lines() {
  std::string list(1, '\x01');
  list += std::string(23, '\x01');
  return list;
}

// Records end at 2 + 29 = 31 for one topic, 60 for two, 89 for three.
INSTANTIATE_TEST_SUITE_P(
    Layouts, OddLayoutTest,
    testing::Values(
        LayoutCase{"NoTopics", bytes({0, 0}), ""},
        LayoutCase{"NoTopicsTrailingBytes", bytes({0, 0, 'x', 0}), "@data 2 78 00"},
        LayoutCase{
            "Packed",
            help_file({record(60, bytes({1, 2, 0xFF})), record(63, bytes({0, 0xFF}))}, "Aab"),
            "@topic 1\n"},
        LayoutCase{"SharedText",
                   help_file({record(60, bytes({2, 0xFF})), record(60, bytes({2, 0xFF}))}, "Hi"),
                   "@topic 1 Hi\n@at 60\n"},
        LayoutCase{
            "OverlappingText",
            help_file({record(60, bytes({1, 2, 0xFF})), record(61, bytes({2, 0xFF}))}, "Hab"),
            "@topic 1 ab\n@at 61\n"},
        LayoutCase{"ReversedOrder",
                   help_file({record(62, bytes({1, 0xFF})), record(60, bytes({2, 0xFF}))}, "BBA"),
                   "@topic 0 A\n@at 62\n@topic 1 BB\n@at 60\n"},
        LayoutCase{"GapAndTrailingBytes",
                   help_file({record(33, bytes({1, 0xFF}))}, "..A" + bytes({0, 0xFF})),
                   "@data 31 2E 2E\n@data 34 00 FF\n"},
        LayoutCase{"TextInsideTheRecords", help_file({record(6, bytes({2, 0xFF}))}, ""),
                   "@topic 0 @\"\\x02\xFF\"\n@at 6\n"},
        LayoutCase{"Byte24Set",
                   help_file({record(60, twenty_three_lines() + bytes({0x5A})),
                              record(84, bytes({0, 0xFF}))},
                             "T" + std::string(23, 'l')),
                   "@spare 5A\n"},
        LayoutCase{"Byte24SetInTheOnlyTopic",
                   help_file({record(31, twenty_three_lines() + bytes({0x5A}))},
                             "T" + std::string(23, 'l')),
                   "@fill 5A\n@topic 0 T\nl\n"},
        LayoutCase{"GarbageAfterTerminator",
                   help_file({record(31, bytes({1, 0xFF, 0, 7, 0, 0}) + std::string(18, '\0') +
                                             bytes({9}))},
                             "T"),
                   "@spare 00 07 00"},
        LayoutCase{"FilledWithFF",
                   help_file({record(60, bytes({1, 0xFF}), '\xFF'),
                              record(61, bytes({1, 1, 0xFF}), '\xFF')},
                             "ABc"),
                   "@fill FF\n@topic 0 A\n@topic 1 B\n"},
        LayoutCase{"TitleLengthFF", help_file({record(31, bytes({0xFF, 0xFF}))}, title_255),
                   "@topic 0 TTTT"},
        LayoutCase{"EveryByteInATitle", help_file({record(31, bytes({0xFF, 0xFF}))}, every_byte()),
                   "@topic 0 @\"\\x01\\x02"},
        LayoutCase{"TwentyThreeLines",
                   help_file({record(31, twenty_three_lines())}, "T" + std::string(23, 'l')),
                   "@topic 0 T\nl\n"}),
    [](const testing::TestParamInfo<LayoutCase>& param) { return param.param.name; });

TEST(RoundTripTest, EveryReachableTopic) {
  std::string source;
  for (int t = 0; t < max_topics; ++t) source += "@topic " + std::to_string(t) + " T\nline\n";
  std::string file, text, message;
  SourceError error;
  ASSERT_TRUE(compile_help_source(source, &file, &error)) << error.message;
  ASSERT_TRUE(decompile_help_file(file, &text, &message)) << message;
  EXPECT_EQ(text, source);
}

// Random damage to a valid file: the decompiler either refuses the result or gives a
// source that compiles back to it exactly.
TEST(RoundTripTest, DamagedFilesAreRefusedOrComeBack) {
  std::string base;
  SourceError error;
  ASSERT_TRUE(
      compile_help_source("@topic 0 Intro\nab\n\n@topic 1 X\n@topic 2 Cmd\n"
                          "one\ntwo\nthree\n",
                          &base, &error));
  // A fixed seed makes every run apply the same damage, so a failure repeats.
  std::mt19937 random(20261214);
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string file = base;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      // `at` is taken before the kind of change is chosen; an append ignores it, and a cut keeps
      // only the bytes before it.
      std::size_t at = random() % file.size();
      switch (random() % 4) {
        case 0:
          file[at] = static_cast<char>(random());
          break;
        case 1:
          file[at] = static_cast<char>(random() % 2 ? 0xFF : 0);
          break;
        case 2:
          file.push_back(static_cast<char>(random()));
          break;
        default:
          file.resize(at);
          break;
      }
      // A cut at 0 empties the file; starting again from `base` keeps `random() % file.size()`
      // from dividing by zero on the next change.
      if (file.empty()) file = base;
    }
    std::string text, message, again;
    if (!decompile_help_file(file, &text, &message)) {
      ++refused;
      // A refusal must always say why.
      EXPECT_FALSE(message.empty());
      continue;
    }
    ASSERT_TRUE(compile_help_source(text, &again, &error)) << error.line << ": " << error.message;
    // A damaged file that is accepted must be rebuilt exactly from its source, unusual layout and
    // all.
    ASSERT_EQ(again, file) << text;
  }
  // Both outcomes must occur: damage that is always refused, or never refused, would leave one
  // path untested.
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, 3000);
}

}  // namespace
}  // namespace qxhelp
