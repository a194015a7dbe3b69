// Page layout: the page block, page ends, running lines, the last page and "include".
#include "page.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "formatter_fixture.h"

namespace {

std::string lines(int n) { return std::string(static_cast<size_t>(n), '\n'); }
const std::string default_footer = std::string(31, ' ');

}  // namespace

using PageTest = FormatterTest;

TEST_F(PageTest, EmptyDocumentIsOneFinalPage) {
  run("");
  finish_document();
  EXPECT_EQ(out, lines(63) + default_footer + "1\n\f\n");
}

TEST_F(PageTest, FullPageBreaksBeforeTheFiftySeventhLine) {
  std::string doc;
  for (int i = 0; i < 57; ++i) doc += "x\n";
  std::string text = run(doc);
  std::string page1 = default_top();
  for (int i = 0; i < 56; ++i) page1 += "x\n";
  page1 += lines(2) + default_footer + "1\n\f";
  EXPECT_EQ(text, page1 + default_top() + "x\n");
  EXPECT_EQ(page_number, 2);
  EXPECT_EQ(page_lines, 6);
}

TEST_F(PageTest, SettingsShapeThePage) {
  struct Case {
    const char* doc;
    std::string printed;
  } cases[] = {
      // Left margin on text and running lines; blank lines carry no spaces.
      {".lm 2\n\nx\n.pg\n", "\n\n   \n\n\n  \n  x\n" + lines(56) + "  " + default_footer + "1\n\f"},
      // Extra spacing after text and footer lines, not after header lines.
      {".sp 2\nx\n.pg\n", default_top() + "x\n\n" + lines(56) + default_footer + "1\n\n\f"},
      // The gap under the header lines is the header gap, not the footer gap: the
      // first text line is line 9.
      {".fm 2 5 1 2\nx\n", "\n\n \n" + lines(5) + "x\n"},
      // No running lines and no margins: page_length - 1 text lines per page.
      {".fm 0 0 0 0\n.ti\n.fo\n.ps 3\na\nb\nc\n", "a\nb\n\fc\n"},
      {".nmpg 10\n.ti Page # of #\nx\n.pg\ny\n", "\n\nPage 10 of 10\n\n\nx\n" + lines(57) +
                                                     default_footer + "10\n\f" +
                                                     "\n\nPage 11 of 11\n\n\ny\n"},
      // A form feed first in a line ends the page and loses the line.
      {"a\n\flost\nb\fc\n",
       default_top() + "a\n" + lines(57) + default_footer + "1\n\f" + default_top() + "b\fc\n"},
      {".output <\nx\n", "<" + default_top() + "x\n"},
      {".pg\n", lines(63) + default_footer + "1\n\f"},
      // A page end that leaves the page empty writes the top block above the footer
      // line, each running line with its own text.
      {".ps 1\n.fm 0 0 0 0\n.ti T#\n.fo F#\n.pg\n", "T1\nF1\n\f"},
  };
  for (const Case& c : cases) {
    reset_formatter();
    EXPECT_EQ(run(c.doc), c.printed) << c.doc;
  }
}

TEST(SubstitutePageNumber, EveryHashIsReplaced) {
  reset_page();
  page_number = 12;
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"Page # of the report", "Page 12 of the report"},
      {"##", "1212"},
      {"#", "12"},
      {"none", "none"},
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    substitute_page_number(text);
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(PageTest, LongOutputLinesAreWrittenWhole) {
  std::string text = run(".lm 1000\n" + std::string(1000, 'x') + "\n");
  EXPECT_EQ(text, "\n\n" + std::string(1000, ' ') + " \n\n\n" + std::string(1000, ' ') +
                      std::string(1000, 'x') + "\n");
}

class IncludeTest : public FormatterTest {
 protected:
  void TearDown() override {
    FormatterTest::TearDown();
    if (!path.empty()) std::remove(path.c_str());
  }
  void make_file(const std::string& bytes) {
    char name[] = "/tmp/qxfmt-include-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    path = name;
  }
  std::string path;
};

TEST_F(IncludeTest, CopiedBetweenPageEnds) {
  struct Case {
    std::string file;
    std::string copied;
  } cases[] = {
      {"raw\nbytes\f", "raw\nbytes"},
      {"\f\f", "\f"},
      {"", ""},
      // A form feed ending a full chunk is kept: the last chunk is then empty.
      {std::string(4095, 'a') + "\f", std::string(4095, 'a') + "\f"},
      {std::string(4095, 'a') + "\fb\f", std::string(4095, 'a') + "\fb"},
      {std::string(4096, 'a'), std::string(4096, 'a')},
      {std::string(8190, 'z') + "\f", std::string(8190, 'z')},
  };
  std::string empty_page = lines(63) + default_footer;
  for (const Case& c : cases) {
    reset_formatter();
    make_file(c.file);
    std::string text = run("x\n.include " + path + "\n");
    EXPECT_EQ(text, default_top() + "x\n" + lines(57) + default_footer + "1\n\f" + c.copied +
                        empty_page + "2\n\f")
        << c.file.size();
    std::remove(path.c_str());
  }
}

TEST_F(IncludeTest, MissingFileIsReportedWithoutPageEnd) {
  std::string text = run("x\n.include /nonexistent/file\ny\n");
  EXPECT_EQ(text, default_top() + "x\ny\n");
  ASSERT_EQ(pc_test_reports().size(), 1u);
  EXPECT_EQ(pc_test_reports()[0],
            "doc.txt:2: File Not FOUND (/nonexistent/file: No such file or directory)");
}

TEST_F(IncludeTest, FailedReadStopsTheCopy) {
  // Reading this file at offset 0 fails (no memory is mapped there) although it opens
  // for reading and writing.
  int fd = open("/proc/self/mem", O_RDWR);
  if (fd < 0) GTEST_SKIP() << "no /proc/self/mem to open for reading and writing";
  close(fd);
  std::string text = run("x\n.include /proc/self/mem\n");
  std::string empty_page = lines(63) + default_footer;
  EXPECT_EQ(text,
            default_top() + "x\n" + lines(57) + default_footer + "1\n\f" + empty_page + "2\n\f");
  ASSERT_EQ(pc_test_reports().size(), 1u);
  EXPECT_EQ(pc_test_reports()[0], "read - bdos 3f returned = 5");
}
