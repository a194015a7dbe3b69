/*
 * Checks the DOS text rules of DosTextInput and the CR LF output of DosTextOutput. lines_of makes
 * a reader with from_bytes and gathers every read_line result until the count goes negative, so
 * each case is compared as its whole list of lines. File tests make a ScratchDir and then use
 * relative names. Written files are read back in binary so that the CR bytes show.
 */
#include "pc/text_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"

namespace {

// Every line read_line gives for `bytes`, with a read limit of `size` - 1.
std::vector<std::string> lines_of(const std::string& bytes, int size = 1024) {
  auto in = DosTextInput::from_bytes(bytes);
  std::vector<std::string> lines;
  std::vector<char> buf(static_cast<size_t>(size));
  // The n returned bytes are taken by count, not up to the closing NUL, so a NUL inside a line
  // (the last rules case) is kept.
  for (int n; (n = in->read_line(buf.data(), size)) >= 0;) {
    lines.emplace_back(buf.data(), static_cast<size_t>(n));
  }
  return lines;
}

TEST(DosTextInput, AppliesTheDosTextRules) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  } cases[] = {
      {"CR LF and lone LF end lines alike", "a\r\nb\nc", V{"a\n", "b\n", "c"}},
      {"every CR is dropped", "x\ry\r\r\n", V{"xy\n"}},
      {"Ctrl-Z ends the file", "one\ntw\x1ao\nthree\n", V{"one\n", "tw"}},
      {"Ctrl-Z ends the file, also right before a line feed", "one\ntw\x1a\nthree\n",
       V{"one\n", "tw"}},
      {"an empty file has no line", "", V{}},
      {"only CRs give no line", "\r\r", V{}},
      {"an empty line is a line feed", "\n\n", V{"\n", "\n"}},
      {"a NUL byte is stored", std::string("a\0b\n", 4), V{std::string("a\0b\n", 4)}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_of(c.bytes), c.lines) << c.what;
}

// With the default size of 1024 the limit is 1023 bytes: the 1500 x's come as 1023 without a line
// feed, then 477 with it.
TEST(DosTextInput, LongLinesArriveInPiecesOfTheReadLimit) {
  const std::string line(1500, 'x');
  auto lines = lines_of(line + "\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(1023, 'x'));
  EXPECT_EQ(lines[1], std::string(477, 'x') + "\n");
}

// 20000 lines of up to 12 bytes go past one 64 KiB block, so lines are split across refills;
// "big.txt" finds "Big.TXT" because names match ignoring case.
TEST(DosTextInput, ReadsFilesLargerThanItsBuffer) {
  ScratchDir dir("pc");
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
  dir.write("Big.TXT", text);
  auto in = DosTextInput::open("big.txt");
  ASSERT_NE(in, nullptr);
  char buf[1024];
  int count = 0;
  for (int n; (n = in->read_line(buf, sizeof buf)) >= 0; ++count) {
    ASSERT_EQ(std::string(buf, static_cast<size_t>(n)), "line " + std::to_string(count) + "\n");
  }
  EXPECT_EQ(count, 20000);
  EXPECT_FALSE(in->failed());
}

TEST(DosTextInput, FoldersAndMissingFilesDoNotOpen) {
  ScratchDir dir("pc");
  dir.write("sub/x", "");
  EXPECT_EQ(DosTextInput::open("sub"), nullptr);
  EXPECT_EQ(DosTextInput::open("missing"), nullptr);
}

TEST(DosTextOutput, WritesLineFeedsAsCrLf) {
  ScratchDir dir("pc");
  auto out = DosTextOutput::create("toc.txt");
  ASSERT_NE(out, nullptr);
  out->write("1. Intro  3\n\n");
  out->write(std::string(70000, 'y'));
  out->put('\n');
  ASSERT_TRUE(out->close());
  std::ifstream f(dir.path().string() + "/toc.txt", std::ios::binary);
  std::stringstream got;
  got << f.rdbuf();
  EXPECT_EQ(got.str(), "1. Intro  3\r\n\r\n" + std::string(70000, 'y') + "\r\n");
}

// The two bytes written only fill the buffer, so the failing write happens when close flushes
// them: close returns false and error() keeps ENOSPC.
TEST(DosTextOutput, ALostWriteIsReportedAtClose) {
  ScratchDir dir("lostwrite");
  auto out = DosTextOutput::create(dir.device("full").c_str());
  ASSERT_NE(out, nullptr);
  out->write("x\n");
  EXPECT_FALSE(out->close());
  EXPECT_TRUE(out->failed());
  EXPECT_EQ(out->error(), ENOSPC);
}

// A file takes its name only when closed: until then, and for good when the stream
// is dropped unclosed (a run cut short), the file of that name is the one before.
TEST(DosTextOutput, AFileIsReplacedOnlyWhenClosed) {
  ScratchDir dir("pc");
  dir.write("toc.txt", "before\r\n");
  // Each pass checks mid-write that the old 8 bytes are still in place. After the reset the file
  // holds 200002 bytes if it was closed and still 8 if not, and the folder keeps one entry, so no
  // temporary is left behind.
  for (bool closed : {false, true}) {
    auto out = DosTextOutput::create("toc.txt");
    ASSERT_NE(out, nullptr);
    out->write(std::string(200000, 'n') + "\n");  // past a flush of its buffer
    std::ifstream f("toc.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "before\r\n");
    if (closed) {
      ASSERT_TRUE(out->close());
    }
    out.reset();
    std::ifstream g("toc.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), {}).size(), closed ? 200002u : 8u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
  }
}

TEST(DosTextOutput, CreateTellsWhyItFailed) {
  ScratchDir dir("pc");
  EXPECT_EQ(DosTextOutput::create("nowhere/toc.txt"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  // A FIFO with no reader makes create fail at once with ENXIO instead of waiting.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_EQ(DosTextOutput::create("pipe"), nullptr);
  EXPECT_EQ(errno, ENXIO);
}

}  // namespace
