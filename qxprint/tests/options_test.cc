// The command line's values as qxprint(1) defines them: lengths and their units, paper
// sizes, the output format a name implies, the ranges of --form-length, --lpi and --cpi,
// and the code page 437 table the back ends draw with.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "code_page.h"
#include "paper_size.h"

namespace qxprint {
namespace {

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
      EXPECT_NEAR(static_cast<double>(*got), static_cast<double>(*c.length), 1) << c.text;
    }
  }
}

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
    if (c.height == 0) {
      EXPECT_FALSE(size.has_value()) << c.text;
      continue;
    }
    ASSERT_TRUE(size.has_value()) << c.text;
    EXPECT_NEAR(static_cast<double>(size->first), static_cast<double>(c.width), 1) << c.text;
    EXPECT_NEAR(static_cast<double>(size->second), static_cast<double>(c.height), 1) << c.text;
  }
}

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
  std::vector<std::string> words = {"qxprint", option, "in.prn"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Options o;
  testing::internal::CaptureStderr();
  const bool ok = parse_options(static_cast<int>(words.size()), argv.data(), &o);
  testing::internal::GetCapturedStderr();
  if (!ok) return std::nullopt;
  return o;
}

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

// Code page 437 as the glyphs are looked up: ASCII, accented letters, Greek, box drawing
// (three bytes in UTF-8) and the blocks.
TEST(PrintOptions, CodePage437Table) {
  CodePage437 cp;
  std::string error;
  ASSERT_TRUE(cp.open(&error)) << error;
  const struct {
    uint8_t code;
    char32_t unicode;
  } cases[] = {
      {0x41, U'A'},      {0x7E, U'~'},      {0x82, U'\u00E9'}, {0x9C, U'\u00A3'},
      {0xE0, U'\u03B1'}, {0xE1, U'\u00DF'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'},
      {0xDB, U'\u2588'}, {0xFE, U'\u25A0'}, {0xF8, U'\u00B0'}, {0xAE, U'\u00AB'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<uint32_t>(cp.unicode(c.code)), static_cast<uint32_t>(c.unicode))
        << std::hex << int{c.code};
  }
  EXPECT_EQ(cp.utf8(0xB3), "\u2502");
}

}  // namespace
}  // namespace qxprint
