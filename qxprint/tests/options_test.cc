// The command line's values as qxprint(1) defines them: lengths and their units, paper
// sizes, the output format a name implies, the ranges of --form-length, --lpi and --cpi,
// and the code pages (--code-page) the back ends draw with.
#include "options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "code_page.h"
#include "paper_size.h"

namespace qxprint {
namespace {

// Each row pairs a text with the length parse_length should give, or nullopt for a refusal. A bare
// number is in inches, so "1cm" is inches(100)/254 because 2.54 cm make an inch, and "72pt" is one
// inch. An empty text, a unit alone, a sign, a second point, trailing digits or an unknown unit is
// refused.
TEST(PrintOptions, LengthsAndTheirUnits) {
  const struct {
    const char* text;
    std::optional<Units> length;
  } cases[] = {
      {"1", inches(1)},       {"1in", inches(1)},
      {"2.5", inches(5) / 2}, {"25.4mm", inches(1)},
      {"2.54cm", inches(1)},  {"1cm", inches(100) / 254},
      {"72pt", inches(1)},    {"0", 0},
      {"", std::nullopt},     {"in", std::nullopt},
      {"-1", std::nullopt},   {"1.2.3", std::nullopt},
      {"2cm3", std::nullopt}, {"1ft", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<Units> got = parse_length(c.text);
    ASSERT_EQ(got.has_value(), c.length.has_value()) << c.text;
    if (got) {
      // Fractional lengths such as 2.5 or 1cm are not whole units, so a difference of one unit
      // from rounding still passes.
      EXPECT_NEAR(static_cast<double>(*got), static_cast<double>(*c.length), 1) << c.text;
    }
  }
}

// parse_size reads WIDTHxHEIGHT, with a unit on each side or one unit after the pair. For example,
// "210x297mm" applies mm to both sides, giving a width of 210*10/254 inches, about 8.27 in. A zero
// side, a single length or a missing width is refused.
TEST(PrintOptions, PaperSizes) {
  const struct {
    const char* text;
    Units width;
    Units height;  // 0: not a size
  } cases[] = {
      {"8.5x11", inches(17) / 2, inches(11)},
      {"210x297mm", inches(210) * 10 / 254, inches(297) * 10 / 254},
      {"21cmx29.7cm", inches(210) * 10 / 254, inches(297) * 10 / 254},
      {"0x11", 0, 0},
      {"8.5x0", 0, 0},
      {"8.5", 0, 0},
      {"x11", 0, 0},
  };
  for (const auto& c : cases) {
    const auto size = parse_size(c.text);
    // A height of 0 in a row marks an expected refusal, since no accepted size has a zero side.
    if (c.height == 0) {
      EXPECT_FALSE(size.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(size.has_value()) << c.text;
    EXPECT_NEAR(static_cast<double>(size->first), static_cast<double>(c.width), 1) << c.text;
    EXPECT_NEAR(static_cast<double>(size->second), static_cast<double>(c.height), 1) << c.text;
  }
}

// Units are turned back into millimetres as width * 25.4 / per_inch, so letter's 8.5 inches reads
// 215.9 mm. The rows expect the width below the height, which is the paper upright.
TEST(PrintOptions, NamedPapersStandUpright) {
  const struct {
    const char* name;
    double width_mm;
    double height_mm;
  } cases[] = {{"a4", 210, 297}, {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6}};
  for (const auto& c : cases) {
    Paper paper;
    std::string error;
    ASSERT_TRUE(find_paper(c.name, &paper, &error)) << c.name << ": " << error;
    EXPECT_NEAR(static_cast<double>(paper.width) * 25.4 / per_inch, c.width_mm, 1) << c.name;
    EXPECT_NEAR(static_cast<double>(paper.height) * 25.4 / per_inch, c.height_mm, 1) << c.name;
  }
}

// Only the last path component's extension counts. "dir.txt/out" has none, and ".prn" names no
// format, so both give nullopt.
TEST(PrintOptions, FormatOfTheOutputName) {
  const struct {
    const char* name;
    std::optional<Format> format;
  } cases[] = {
      {"out.pdf", Format::pdf},  {"out.txt", Format::text},     {"out.html", Format::html},
      {"out.ans", Format::ansi}, {"dir.txt/out", std::nullopt}, {"out", std::nullopt},
      {"out.prn", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(format_of_name(c.name), c.format) << c.name;
}

// Parses one option (with the input file after it); nullopt when it is refused.
std::optional<Options> parse(const std::string& option) {
  // This builds an argv the way main receives it: the program name, the option, an input file and
  // a closing null pointer. The pointers point into words, which outlives the parse_options call.
  std::vector<std::string> words = {"qxprint", option, "in.prn"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Options o;
  // Standard error is captured and dropped, so a refusal's message does not reach the test output;
  // only the returned bool is judged.
  testing::internal::CaptureStderr();
  const bool ok = parse_options(static_cast<int>(words.size()), argv.data(), &o);
  testing::internal::GetCapturedStderr();
  if (!ok) return std::nullopt;
  return o;
}

// The accepted range is 1/6 inch to 22 inches, both ends included. "12pt" is exactly 1/6 inch and
// 0.17in is just above it, so both are kept. 9pt (1/8 inch), 0.15in, 0 and 22.1in fall outside and
// are refused.
TEST(PrintOptions, FormLengthFromOneSixthTo22Inches) {
  const struct {
    const char* option;
    std::optional<Units> length;
  } cases[] = {
      {"--form-length=11", inches(11)},           {"--form-length=22in", inches(22)},
      {"--form-length=0.17in", inches(17) / 100}, {"--form-length=12pt", inches(1) / 6},
      {"--form-length=0.15in", std::nullopt},     {"--form-length=9pt", std::nullopt},
      {"--form-length=22.1in", std::nullopt},     {"--form-length=0", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto o = parse(c.option);
    ASSERT_EQ(o.has_value(), c.length.has_value()) << c.option;
    if (o) {
      EXPECT_EQ(o->form_length, *c.length) << c.option;
    }
  }
}

// The value must be a whole number that divides 360. 7 and 25 leave a remainder, 720 is larger
// than 360, 0 divides nothing, and "6.0" is refused as written.
TEST(PrintOptions, LinesPerInchDivide360) {
  const struct {
    const char* option;
    int lpi;  // 0: refused
  } cases[] = {
      {"--lpi=6", 6}, {"--lpi=8", 8},  {"--lpi=1", 1},   {"--lpi=360", 360}, {"--lpi=180", 180},
      {"--lpi=7", 0}, {"--lpi=25", 0}, {"--lpi=720", 0}, {"--lpi=0", 0},     {"--lpi=6.0", 0},
  };
  for (const auto& c : cases) {
    const auto o = parse(c.option);
    ASSERT_EQ(o.has_value(), c.lpi != 0) << c.option;
    if (o) {
      EXPECT_EQ(o->lpi, c.lpi) << c.option;
    }
  }
}

// Only the printer's pitches 10, 12, 15, 17 and 20 are taken. 11 and 16 lie between them, and 0
// and a non-number are refused.
TEST(PrintOptions, PitchesOfThePrinter) {
  for (int cpi : {10, 12, 15, 17, 20}) {
    const auto o = parse("--cpi=" + std::to_string(cpi));
    ASSERT_TRUE(o.has_value()) << cpi;
    EXPECT_EQ(o->cpi, cpi);
  }
  for (const char* refused : {"--cpi=11", "--cpi=16", "--cpi=0", "--cpi=x"}) {
    EXPECT_FALSE(parse(refused).has_value()) << refused;
  }
}

// The code pages as the glyphs are looked up. 437: ASCII, accented letters, Greek, box
// drawing (three bytes in UTF-8) and the blocks; the others: bytes that differ between
// them (letters where 437 has box drawing). In all of them 0x01-0x1F and 0x7F are the
// pictures, 0x00 a blank and 0xFF a no-break space.
TEST(PrintOptions, CodePageTables) {
  const struct {
    int page;
    uint8_t code;
    char32_t unicode;
  } cases[] = {
      {437, 0x41, U'A'},      {437, 0x7E, U'~'},      {437, 0x82, U'\u00E9'},
      {437, 0x9C, U'\u00A3'}, {437, 0xE0, U'\u03B1'}, {437, 0xE1, U'\u00DF'},
      {437, 0xB3, U'\u2502'}, {437, 0xC4, U'\u2500'}, {437, 0xDB, U'\u2588'},
      {437, 0xFE, U'\u25A0'}, {437, 0xF8, U'\u00B0'}, {437, 0xAE, U'\u00AB'},
      {437, 0x9D, U'\u00A5'}, {437, 0xB7, U'\u2556'}, {437, 0xD2, U'\u2565'},
      {437, 0x01, U'\u263A'}, {437, 0x7F, U'\u2302'}, {437, 0x00, U' '},
      {437, 0xFF, U'\u00A0'},  //
      {850, 0xB7, U'\u00C0'}, {850, 0xD2, U'\u00CA'}, {850, 0xD7, U'\u00CE'},
      {850, 0x9D, U'\u00D8'}, {850, 0xC6, U'\u00E3'}, {850, 0xE4, U'\u00F5'},
      {850, 0xB3, U'\u2502'}, {850, 0x01, U'\u263A'}, {850, 0x7F, U'\u2302'},
      {850, 0x00, U' '},      {850, 0xFF, U'\u00A0'},  //
      {852, 0x9D, U'\u0141'}, {852, 0x8B, U'\u0151'}, {852, 0x85, U'\u016F'},
      {852, 0xD7, U'\u00CE'}, {852, 0x02, U'\u263B'}, {852, 0xFF, U'\u00A0'},
      {860, 0x83, U'\u00E2'}, {860, 0x84, U'\u00E3'}, {860, 0x91, U'\u00C0'},
      {860, 0x9D, U'\u00D9'}, {860, 0x8C, U'\u00D4'}, {860, 0x1F, U'\u25BC'},
      {863, 0x84, U'\u00C2'}, {863, 0x86, U'\u00B6'}, {863, 0x8E, U'\u00C0'},
      {863, 0x92, U'\u00CA'}, {863, 0x9D, U'\u00D9'}, {863, 0xFF, U'\u00A0'},
      {865, 0x9D, U'\u00D8'}, {865, 0x9B, U'\u00F8'}, {865, 0xAF, U'\u00A4'},
      {865, 0x7F, U'\u2302'},
  };
  // operator[] default-constructs a CodePage on a number's first row, and open then fills it.
  // Later rows for that number reuse it, so each table is opened once.
  std::map<int, CodePage> pages;
  for (const auto& c : cases) {
    if (!pages.contains(c.page)) {
      std::string error;
      ASSERT_TRUE(pages[c.page].open(c.page, &error)) << error;
      EXPECT_EQ(pages[c.page].number(), c.page);
    }
    // Both sides are cast to uint32_t so that a failed check prints code points as numbers.
    EXPECT_EQ(static_cast<uint32_t>(pages[c.page].unicode(c.code)),
              static_cast<uint32_t>(c.unicode))
        << c.page << " " << std::hex << int{c.code};
  }
  // utf8 gives the same character encoded as UTF-8, which is three bytes for the box-drawing
  // U+2502.
  EXPECT_EQ(pages[437].utf8(0xB3), "\u2502");
  EXPECT_EQ(pages[850].utf8(0xB7), "\u00C0");
  EXPECT_EQ(pages[852].utf8(0x01), "\u263A");
}

// --code-page takes a code page the C library converts, one byte a character with ASCII
// in its place; anything else is a wrong command line. Without it, 437.
TEST(PrintOptions, CodePagesTheConverterKnows) {
  const struct {
    const char* option;
    int page;  // 0: refused
  } cases[] = {
      {"--code-page=850", 850}, {"--code-page=865", 865}, {"--code-page=00852", 852},
      {"--code-page=999", 0},   {"--code-page=0", 0},     {"--code-page=99999", 0},
      {"--code-page=CP850", 0}, {"--code-page=", 0},      {"--code-page=-850", 0},
      {"--code-page=932", 0},  // two bytes for some characters
      {"--code-page=500", 0},  // EBCDIC: the letters elsewhere
  };
  // Only decimal digits are accepted, and leading zeros are allowed, so "00852" is 852. A prefix,
  // a sign or an empty value is refused. So is a page the converter lacks, one with two-byte
  // characters, or one without ASCII in place.
  for (const auto& c : cases) {
    const auto o = parse(c.option);
    ASSERT_EQ(o.has_value(), c.page != 0) << c.option;
    if (o) {
      EXPECT_EQ(o->code_page, c.page) << c.option;
    }
  }
  // An option that does not name a code page leaves code_page at its default of 437.
  const auto o = parse("--cpi=10");
  ASSERT_TRUE(o.has_value());
  EXPECT_EQ(o->code_page, 437);
}

}  // namespace
}  // namespace qxprint
