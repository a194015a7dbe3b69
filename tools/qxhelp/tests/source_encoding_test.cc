// A UTF-8 help source in code page 437: what each character of the help text becomes,
// what a stand-in may not become where it stands, and what is reported.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help_files.h"
#include "help_source.h"

namespace qxhelp {
namespace {

using testing_files::quoted;

struct CharacterCase {
  const char* name;
  std::string source;                // UTF-8
  std::string cp437;                 // the source as compile_help_source reads it
  std::vector<std::string> reports;  // "LINE:COLUMN: what became of the character"
  bool lost;
};

void PrintTo(const CharacterCase& c, std::ostream* out) {
  *out << c.name << ": source " << quoted(c.source);
}

class SourceEncodingTest : public testing::TestWithParam<CharacterCase> {};

TEST_P(SourceEncodingTest, WritesAndReports) {
  const CharacterCase& c = GetParam();
  std::string cp437;
  tool_io::SourceWriter writer;
  tool_io::ConversionError error;
  ASSERT_TRUE(help_source_to_cp437(c.source, &cp437, &writer, &error)) << error.message;
  EXPECT_EQ(quoted(cp437, 80), quoted(c.cp437, 80));
  std::vector<std::string> reports;
  for (const tool_io::Substitute& s : writer.substitutes()) {
    reports.push_back(std::to_string(s.line) + ':' + std::to_string(s.column) + ": " +
                      tool_io::describe(s));
  }
  EXPECT_EQ(reports, c.reports);
  EXPECT_EQ(writer.lost(), c.lost);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, SourceEncodingTest,
    testing::Values(
        CharacterCase{
            "DashesInATitle",
            "@topic 1 A \u2013 B \u2014 C\n",
            "@topic 1 A - B -- C\n",
            {"1:12: '\u2013' (U+2013) written as '-'", "1:16: '\u2014' (U+2014) written as '--'"},
            false},
        CharacterCase{
            "EuroAndArrow",
            "In \u20AC: 5 \u2192 6\n",
            "In EUR: 5 -> 6\n",
            {"1:4: '\u20AC' (U+20AC) written as 'EUR'", "1:9: '\u2192' (U+2192) written as '->'"},
            false},
        CharacterCase{
            "NothingStandsForThem",
            "\u6F22 \U0001F600\n",
            "? ?\n",
            {"1:1: '\u6F22' (U+6F22) written as '?'", "1:3: '\U0001F600' (U+1F600) written as '?'"},
            true},
        // U+00A0 is the code page's byte 0xFF, which a help file's 0xFF decompiles to.
        CharacterCase{"NoBreakSpaces",
                      "a\u00A0b\u202Fc Caf\u00E9\n",
                      "a\xFF"
                      "b c Caf\x82\n",
                      {},
                      false},
        CharacterCase{"CombiningMarkJoinsItsLetterWhereItCan",
                      "e\u0301 q\u0301\n",
                      "\x82 q?\n",
                      {"1:5: '\u0301' (U+0301) written as '?'"},
                      true},
        // At the start of a line '.' would start a command line where the text is
        // formatted, and '@' a directive; elsewhere they are text.
        CharacterCase{
            "DotLeaderStartsNoLine",
            "\u2024x \u2024\n",
            "?x .\n",
            {"1:1: '\u2024' (U+2024) written as '?'", "1:4: '\u2024' (U+2024) written as '.'"},
            true},
        CharacterCase{
            "FullwidthAtMakesNoDirective",
            "\uFF20topic 2 \uFF20\n",
            "?topic 2 @\n",
            {"1:1: '\uFF20' (U+FF20) written as '?'", "1:10: '\uFF20' (U+FF20) written as '@'"},
            true},
        CharacterCase{
            "AfterDoubleAtTheLineHasStarted",
            "@@\uFF20 \u2024\n",
            "@@@ .\n",
            {"1:3: '\uFF20' (U+FF20) written as '@'", "1:5: '\u2024' (U+2024) written as '.'"},
            false},
        CharacterCase{"TitleDoesNotBecomeQuoted",
                      "@topic 1 \uFF20\"x\"\n",
                      "@topic 1 ?\"x\"\n",
                      {"1:10: '\uFF20' (U+FF20) written as '?'"},
                      true},
        // In a quoted line: the text starts the line, a backslash would start an escape,
        // and only the quote itself closes the value.
        CharacterCase{
            "QuotedLine",
            "@\"\u2024a\uFF3Cx41 \u201Cb\u201D\"\n",
            "@\"?a?x41 \"b\"\"\n",
            {"1:3: '\u2024' (U+2024) written as '?'", "1:5: '\uFF3C' (U+FF3C) written as '?'",
             "1:10: '\u201C' (U+201C) written as '\"'", "1:12: '\u201D' (U+201D) written as '\"'"},
            true},
        CharacterCase{"QuotedTitleNotClosedByAStandIn",
                      "@topic 1 @\"ab\u201D\r\n",
                      "@topic 1 @\"ab?\r\n",
                      {"1:14: '\u201D' (U+201D) written as '?'"},
                      true},
        CharacterCase{"CommentsAndDirectiveWordsStayAsWritten",
                      "\uFEFF@# \u6F22 \u2014\n@at \uFF11\n",
                      "@# \u6F22 \u2014\n@at \uFF11\n",
                      {},
                      false},
        CharacterCase{"ReportedOnceWhereFirstMet",
                      "@# x\n@topic 1 \u2013\n\u2013\n",
                      "@# x\n@topic 1 -\n-\n",
                      {"2:10: '\u2013' (U+2013) written as '-'"},
                      false}),
    [](const testing::TestParamInfo<CharacterCase>& param) { return param.param.name; });

}  // namespace
}  // namespace qxhelp
