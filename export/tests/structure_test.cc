// Recording the document's structure beside the printer run: the printer stream stays
// the same to the byte, and the recorded text lines keep the document's characters with
// the markups and fonts that decorated them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fonts.h"
#include "formatter_fixture.h"
#include "page.h"
#include "recorder.h"

namespace {

class StructureTest : public FormatterTest {
 protected:
  void SetUp() override {
    FormatterTest::SetUp();
    char name[] = "/tmp/qxfmt-structure-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
    included = dir + "/raw.bin";
    std::ofstream(included, std::ios::binary) << std::string("\x1b@raw\r\nbytes\f\x00z", 14);
  }
  void TearDown() override {
    structure_listener = nullptr;
    FormatterTest::TearDown();
    std::remove(included.c_str());
    rmdir(dir.c_str());
  }

  // The printer output of `document` after the font file lines `fonts`, recording the
  // structure into `into` when it is not null.
  std::string format(const std::string& fonts, const std::string& document,
                     StructuredDocument* into) {
    reset_formatter();
    for (size_t at = 0; at < fonts.size();) {
      size_t end = fonts.find('\n', at);
      if (end == std::string::npos) end = fonts.size();
      load_font_line(std::string_view(fonts).substr(at, end - at));
      at = end + 1;
    }
    std::optional<StructureRecorder> recorder;
    if (into != nullptr) recorder.emplace(*into);
    structure_listener = recorder ? &*recorder : nullptr;
    run(document);
    finish_document();
    structure_listener = nullptr;
    return out;
  }

  // The text lines recorded for `document` (views into the record, which holds them
  // until the next call).
  std::vector<StructureElement> text_lines(const std::string& fonts, const std::string& document) {
    kept_record.clear_elements();
    format(fonts, document, &kept_record);
    std::vector<StructureElement> lines;
    for (const StructureElement& e : kept_record.elements) {
      if (e.kind == StructureElement::text_line) lines.push_back(e);
    }
    return lines;
  }

  std::string dir;
  std::string included;
  StructuredDocument kept_record;
};

const char* const two_fonts = "1 27,69 27,70\n2 27,45,1 27,45,0\n";

TEST_F(StructureTest, RecordingLeavesThePrinterOutputAsItIs) {
  const struct {
    const char* what;
    std::string fonts;
    std::string document;
  } cases[] = {
      {"plain lines", "", "one\ntwo\n\nthree\n"},
      {"bold and underline", "",
       ".bold * +\n.ul ~ _\na *bold* and ~under~ line\n*across\nlines*\n"},
      {"bs/be", "", ".bs ^ <\n.be ^ >\np^q^r\n"},
      {"font escapes", two_fonts,
       "a\xff\x01"
       "b\xff\x02"
       "c\xff\x01"
       "d\xff\x02\n"},
      {"a font left on over lines", two_fonts, "\xff\x01on\nstill on\n\xff\x01off\n"},
      {"tabs", "", "a\tb\tc\n\t\tlead\n"},
      {"a tab in a stretch", "", ".bold * +\n*a\tb*\n"},
      {"form feeds", "", "before\n\fgone\nafter\n\f\n"},
      {"headings", "", ".hl 1 One\n.hl 3 Deep\n.nmlv 2 7\n.hl 2 Set\ntext\n.hl 10 Ten\n"},
      {"lists", "", ".le  apples\n.le pears\n.ls\n.le again\n"},
      {"margins and spacing", "", ".lm 4\n.sp 2\nspaced\n.lm 0\nflush\n"},
      {"running lines", "", ".ti Title # here\n.fo 0 - # -\ntext\n.pg\nmore\n"},
      {"page ends", "", "a\n.pg\nb\n.ps 10\n" + std::string(30, 'x') + "\n"},
      {"UTF-8 text", "", "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve\n"},
      // Stacked markups with long sequences: the line reaches the longest a text line
      // may be, and the rest of it goes out unmarked.
      {"a line marked past the longest", "",
       ".bs ^ " + std::string(255, '<') + "\n.be ^ " + std::string(255, '>') + "\n.bold * " +
           std::string(255, '+') + "\n^*" + std::string(1000, 'x') + "\n"},
  };
  for (const auto& c : cases) {
    const std::string plain = format(c.fonts, c.document, nullptr);
    StructuredDocument recorded;
    EXPECT_EQ(format(c.fonts, c.document, &recorded), plain) << c.what;
    EXPECT_FALSE(recorded.elements.empty()) << c.what;
  }
  // An included file's bytes are copied the same way, and recorded as they went out.
  const std::string document = "before\n.include " + included + "\nafter\n";
  const std::string plain = format("", document, nullptr);
  StructuredDocument recorded;
  EXPECT_EQ(format("", document, &recorded), plain);
  bool found = false;
  for (const StructureElement& e : recorded.elements) {
    if (e.kind != StructureElement::raw_block) continue;
    found = true;
    EXPECT_NE(plain.find(e.raw), std::string::npos);
    EXPECT_NE(e.raw.find("raw"), std::string::npos);
  }
  EXPECT_TRUE(found);
}

// marks: one digit per character (mark_bsbe 1, mark_bold 2, mark_underline 4); fonts:
// one hexadecimal digit per character, the font bits 0 to 3.
struct StyledLine {
  std::string text;
  std::string marks;
  std::string fonts;
};

std::vector<StyledLine> styled(const std::vector<StructureElement>& lines) {
  std::vector<StyledLine> out;
  for (const StructureElement& e : lines) {
    StyledLine line{std::string(e.text.text), "", ""};
    for (size_t i = 0; i < e.text.text.size(); ++i) {
      const TextStyle style = e.text.style_at(i);
      line.marks += static_cast<char>('0' + style.marks);
      line.fonts += "0123456789abcdef"[style.fonts & 0xF];
    }
    out.push_back(line);
  }
  return out;
}

TEST_F(StructureTest, StyledTextLines) {
  const struct {
    const char* what;
    std::string fonts;
    std::string document;
    std::vector<StyledLine> lines;
  } cases[] = {
      {"bold", "", ".bold * +\nx*yz*\n", {{"xyz", "022", "000"}}},
      {"underline", "", ".ul ~ _\na~bc~d\n", {{"abcd", "0440", "0000"}}},
      {"bs/be", "", ".bs ^ <\n.be ^ >\np^q^r\n", {{"pqr", "010", "000"}}},
      {"bold and underline on one line",
       "",
       ".bold * +\n.ul ~ _\n*ab* ~cd~\n",
       {{"ab cd", "22044", "00000"}}},
      {"a stretch across lines",
       "",
       ".ul ~ _\na~b\nc~d\n",
       {{"ab", "04", "00"}, {"cd", "40", "00"}}},
      // The tab's first strike is spaces of the text; its second strike is not text.
      {"a tab in a bold stretch", "", ".bold * +\n*a\tb*\n", {{"a     b", "2222222", "0000000"}}},
      {"a tab outside markup", "", "x\ty\n", {{"x       y", "000000000", "000000000"}}},
      {"font escapes",
       two_fonts,
       "a\xff\x01"
       "bc\xff\x01"
       "d\n",
       {{"abcd", "0000", "0220"}}},
      {"fonts on together", two_fonts, "\xff\x02u\xff\x01v\xff\x02w\n", {{"uvw", "000", "462"}}},
      {"a font on over lines",
       two_fonts,
       "\xff\x01on\nso\xff\x01x\n",
       {{"on", "00", "22"}, {"sox", "000", "220"}}},
      {"a font in a bold stretch",
       two_fonts,
       ".bold * +\n*a\xff\x01"
       "b*c\n",
       {{"abc", "220", "022"}}},
      {"the left margin is no text", "", ".lm 3\nabc\n", {{"abc", "000", "000"}}},
      {"a font marker of its own",
       two_fonts,
       ".enable @\n@\x01"
       "bold@\x01 not\n",
       {{"bold not", "00000000", "22220000"}}},
  };
  for (const auto& c : cases) {
    const std::vector<StyledLine> got = styled(text_lines(c.fonts, c.document));
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.lines[i].text) << c.what << ", line " << i;
      EXPECT_EQ(got[i].marks, c.lines[i].marks) << c.what << ", line " << i;
      EXPECT_EQ(got[i].fonts, c.lines[i].fonts) << c.what << ", line " << i;
    }
  }
}

TEST_F(StructureTest, HeadingsAndListEntriesKeepTheirPrintedNumbers) {
  StructuredDocument recorded;
  const std::string printed = format(
      "", ".hl 1 One\n.hl 2 Two\n.nmlv 1 4\n.hl 1 Five\n.le  first\n.le second\n", &recorded);
  std::vector<std::string> numbered;
  for (const StructureElement& e : recorded.elements) {
    if (e.kind == StructureElement::heading || e.kind == StructureElement::list_entry) {
      const std::string line = std::string(e.number) + std::string(e.text.text);
      numbered.push_back(std::to_string(e.level) + " " + line);
      EXPECT_NE(printed.find(line + "\n"), std::string::npos) << e.number;
    }
  }
  EXPECT_EQ(numbered, (std::vector<std::string>{"1 1. One", "2 1.1. Two", "1 5. Five",
                                                "0 1.  first", "0 2. second"}));
}

// The title is the running header without its page number and the label around it:
// pieces between padding and separating dashes that hold '#' are left out.
TEST_F(StructureTest, TheTitleLeavesThePageNumberOut) {
  struct Case {
    const char* headers;
    const char* title;
  } cases[] = {
      {".ti 1 Draft 3           Page #\n", "Draft 3"},
      {".ti Annual report - page #\n", "Annual report"},
      {".ti 1 Company      Draft 3      - # -\n", "Company - Draft 3"},
      {".ti 1 Page # of 12\n.ti 2 Minutes | March\n", "Minutes - March"},
      {".ti 1 C# in practice\n", ""},  // '#' in a word: the piece is taken for the number
      {".ti 1 ==========\n.ti 2 Title\n", "Title"},
  };
  for (const Case& c : cases) {
    StructuredDocument doc;
    format("", std::string(c.headers) + "text\n", &doc);
    EXPECT_EQ(doc.title, c.title) << c.headers;
  }
}

}  // namespace

// A line longer than a read arrives in pieces; a text line is recorded whole, and the
// line after it stays a line of its own, whatever its rest was.
TEST_F(StructureTest, ALineLongerThanAReadIsOneLine) {
  const std::string long_text = std::string(1020, 'a') + " b cdef";  // 1027 characters
  struct Case {
    std::string document;
    std::vector<std::string> lines;
  } cases[] = {
      {long_text + "\nnext\n", {long_text, "next"}},
      {std::string(3000, 'x') + "\n", {std::string(3000, 'x')}},
      // A rest that is a command stays one, and what follows is a line of its own.
      {std::string(1023, 'y') + ".ls\nnext\n", {std::string(1023, 'y'), "next"}},
      {std::string(1023, 'z') + "\nnext\n", {std::string(1023, 'z'), "next"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const StructureElement& e : text_lines("", c.document)) got.emplace_back(e.text.text);
    EXPECT_EQ(got, c.lines) << c.document.substr(1020, 12);
  }
}
