// The line loop: reading lines, command lines and nested sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formatter_fixture.h"
#include "page.h"
#include "pc/machine.h"

using LineLoopTest = FormatterTest;

TEST_F(LineLoopTest, ReadingLines) {
  struct Case {
    std::string document;
    std::string printed;
  } cases[] = {
      {"a\r\nb", "a\nb\n"},     // CR dropped; last line without LF
      {"a\0b\nc\n", "a\nc\n"},  // a byte 0 ends the line
      {" .pg\n", " .pg\n"},     // the command character counts in column 1
      {"a\x1a"
       "b\n",
       "a\n"},  // Ctrl-Z ends the file
      {"\n", "\n"},
      {std::string(1023, 'x') + "\n", std::string(1023, 'x') + "\n\n"},
      {std::string(1023, 'x') + ".pg\n",
       std::string(1023, 'x') + "\n" + std::string(57, '\n') + std::string(31, ' ') + "1\n\f"},
  };
  cases[1].document = std::string("a\0b\nc\n", 6);
  for (const Case& c : cases) {
    reset_formatter();
    EXPECT_EQ(run(c.document), default_top() + c.printed) << c.document.size();
  }
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(LineLoopTest, LongLineArrivesInPieces) {
  std::string text = run(std::string(1500, 'y') + "\n");
  EXPECT_EQ(text, default_top() + std::string(1023, 'y') + "\n" + std::string(477, 'y') + "\n");
}

class SourceTest : public FormatterTest {
 protected:
  void SetUp() override {
    FormatterTest::SetUp();
    char name[] = "/tmp/qxfmt-src-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override {
    FormatterTest::TearDown();
    for (const std::string& f : files) std::remove(f.c_str());
    rmdir(dir.c_str());
  }
  std::string file(const std::string& name, const std::string& bytes) {
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    files.push_back(path);
    return path;
  }
  std::string dir;
  std::vector<std::string> files;
};

TEST_F(SourceTest, NestedSourcesReturnToTheirIncluder) {
  std::string inner = file("inner.txt", "in1\nin2");
  std::string middle = file("middle.txt", "m1\n.req " + inner + "\nm2\n");
  std::string text = run("d1\n.req " + middle + "\nd2\n");
  EXPECT_EQ(text, default_top() + "d1\nm1\nin1\nin2\nm2\nd2\n");
  EXPECT_TRUE(pc_test_reports().empty());
}

TEST_F(SourceTest, MissingSourceIsReportedAsWritten) {
  std::string text = run("a\n.req  nothere.txt\nb\n");
  EXPECT_EQ(text, default_top() + "a\nb\n");
  ASSERT_EQ(pc_test_reports().size(), 1u);
  EXPECT_EQ(pc_test_reports()[0],
            "doc.txt:2:  nothere.txt file not found! (No such file or directory)");
}

TEST_F(SourceTest, StackHoldsTwentySixSources) {
  // Each file names itself: the 26th entry is the last one that can be pushed.
  std::string self = dir + "/self.txt";
  file("self.txt", "x\n.req " + self + "\n");
  std::string text = run(".req " + self + "\n");
  std::string expected = default_top();
  for (int i = 0; i < 25; ++i) expected += "x\n";
  EXPECT_EQ(text, expected);
  ASSERT_EQ(pc_test_reports().size(), 1u);
  EXPECT_EQ(pc_test_reports()[0], self + ":2: Too many nested files: " + self);
}

TEST_F(SourceTest, OverlongNameIsReported) {
  std::string name(255, 'n');
  std::string text = run(".req " + name + "\nz\n");
  EXPECT_EQ(text, default_top() + "z\n");
  ASSERT_EQ(pc_test_reports().size(), 1u);
  EXPECT_EQ(pc_test_reports()[0], "doc.txt:1: File name too long: " + name);
}

TEST(StartUp, OldDosStopsWithMessageAndStatusTwo) {
  char name[] = "/tmp/qxfmt-stdout-XXXXXX";
  int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  char arg0[] = "qxfmt";
  char* argv[] = {arg0, nullptr};
  EXPECT_EXIT(
      {
        setsid();  // no controlling terminal: the PC runs headless
        dup2(fd, 1);
        pc_test_reset();
        pc_test_set_dos_version(1, 10);
        pc_exit(formatter_main(1, argv));
      },
      ::testing::ExitedWithCode(2), "");
  std::ifstream in(name, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "Must use DOS 2.0 or greater");
  close(fd);
  std::remove(name);
}

namespace {

// Text sources and included files in the encoding the run names.
class EncodedSourceTest : public SourceTest {
 protected:
  std::string run_in(const std::string& encoding, const std::string& document) {
    set_source_encoding(encoding);
    out.clear();
    run_line_loop(DosTextInput::from_bytes(document, encoding, "doc.txt"));
    return out;
  }
};

}  // namespace

TEST_F(EncodedSourceTest, TabsAndTheLineRulesCountConvertedCharacters) {
  struct Case {
    std::string document;
    std::string printed;
  } cases[] = {
      // Two UTF-8 bytes are one column: the tab goes to column 8.
      {"\xC3\xA9\tx\n", "\x82       x\n"},
      // 250 converted characters and a tab: beyond 253, so the tab stays.
      {[] {
         std::string s;
         for (int i = 0; i < 250; ++i) s += "\xC3\xA9";
         return s + "\tx\n";
       }(),
       std::string(250, '\x82') + "\tx\n"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    EXPECT_EQ(run_in("auto", c.document), default_top() + c.printed);
  }
}

TEST_F(EncodedSourceTest, NestedSourcesAndIncludedTextAreConvertedPrinterDataIsNot) {
  const std::string printer_data(
      "\x1B"
      "E\xC3\xA9\0\x1B"
      "F\n",
      8);
  struct Case {
    const char* what;
    const char* encoding;
    std::string file;      // the nested or included file's bytes
    std::string included;  // what .include gives in the output
    std::string nested;    // the lines .req gives; empty: .req not tried
  } cases[] = {
      {"UTF-8 text", "auto", "Caf\xC3\xA9 \xE2\x80\x94\n", "Caf\x82 --\n", "Caf\x82 --\n"},
      {"printer data: a NUL byte", "auto", printer_data, printer_data, ""},
      {"printer data: no valid UTF-8", "utf-8",
       "\x1B\xFF"
       "a\n",
       "\x1B\xFF"
       "a\n",
       ""},
      {"code page 437 as it stands", "auto", "\x82\xC4\n", "\x82\xC4\n", "\x82\xC4\n"},
      {"never converted", "cp437", "Caf\xC3\xA9\n", "Caf\xC3\xA9\n", "Caf\xC3\xA9\n"},
      {"latin1", "latin1", "\xE9\n", "\x82\n", "\x82\n"},
      {"the final form feed of the converted text", "auto", "\xC3\xA9\f", "\x82", ""},
      // Every byte counts, not the first chunks: code page 437 far down makes the whole
      // file printer data, its UTF-8 near the top included.
      {"ASCII for 64 KiB, UTF-8, then code page 437 far down", "auto",
       std::string(65536, 'a') + "\n\xC3\xA9\n" + std::string(200000, 'b') + "\n\x82\n",
       std::string(65536, 'a') + "\n\xC3\xA9\n" + std::string(200000, 'b') + "\n\x82\n", ""},
      {"ASCII for 64 KiB, then UTF-8 to the end", "auto",
       std::string(65536, 'a') + "\n\xC3\xA9\n" + std::string(200000, 'b') + "\n\xC3\xA9\n",
       std::string(65536, 'a') + "\n\x82\n" + std::string(200000, 'b') + "\n\x82\n", ""},
  };
  for (const Case& c : cases) {
    reset_formatter();
    pc_test_reset();
    const std::string name = file("inc.txt", c.file);
    const std::string included = run_in(c.encoding, ".include " + name + "\n");
    // The file starts a page of its own: the form feed of the page before, its bytes.
    EXPECT_NE(included.find("\f" + c.included + "\n"), std::string::npos)
        << c.what << ": " << included;
    if (c.nested.empty()) {
      EXPECT_TRUE(pc_test_reports().empty()) << c.what;
      continue;
    }
    reset_formatter();
    EXPECT_EQ(run_in(c.encoding, ".req " + name + "\n"), default_top() + c.nested) << c.what;
  }
}
