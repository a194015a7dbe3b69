// Recorded elements grouped into paragraphs, preformatted text, lists and the rest.
#include "blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder.h"

namespace {

// A document from lines: ".h2 2.1.|Text" a heading, ".le 3.|text" a list entry,
// ".pg" a page break, ".dump TEXT" a contents entry, ".raw BYTES" included data, ".lm N" the margin
// of the lines after it, "\t" at the start a line read with a tab; any other line a text line.
void fill(StructuredDocument& doc, const std::vector<std::string>& lines) {
  int16_t margin = 0;
  for (std::string line : lines) {
    if (line.rfind(".h", 0) == 0) {
      const size_t bar = line.find('|');
      doc.add(StructureElement::heading, line.substr(4, bar - 4),
              static_cast<uint8_t>(line[2] - '0'));
      doc.append(line.substr(bar + 1));
    } else if (line.rfind(".le ", 0) == 0) {
      const size_t bar = line.find('|');
      doc.add(StructureElement::list_entry, line.substr(4, bar - 4));
      doc.append(line.substr(bar + 1));
    } else if (line.rfind(".dump ", 0) == 0) {
      doc.add(StructureElement::contents_entry);
      doc.append(line.substr(6));
    } else if (line == ".pg") {
      doc.add(StructureElement::page_break);
    } else if (line.rfind(".raw ", 0) == 0) {
      doc.add(StructureElement::raw_block);
      doc.append(line.substr(5));
    } else if (line.rfind(".lm ", 0) == 0) {
      margin = static_cast<int16_t>(std::stoi(line.substr(4)));
    } else {
      const bool had_tab = !line.empty() && line[0] == '\t';
      if (had_tab) line.erase(0, 1);
      doc.add(StructureElement::text_line, {}, 0, margin, had_tab);
      doc.append(line);
    }
  }
}

// The blocks in short: P[line|line] paragraph, C[line|line] preformatted, H2:text,
// L[1.a+more|2.b] list (an entry's text going on after +), R[line|line] raw, / page break,
// E:text contents entry.
std::string describe(const std::vector<std::string>& lines) {
  StructuredDocument doc;
  fill(doc, lines);
  std::string out;
  auto join = [](const auto& items, auto text) {
    std::string s;
    for (const auto& item : items) {
      if (!s.empty()) s += '|';
      s += text(item);
    }
    return "[" + s + "]";
  };
  group_blocks(doc, [&](const Block& b) {
    if (!out.empty()) out += " ";
    const auto styled = [](const StyledText& t) { return std::string(t.text); };
    switch (b.kind) {
      case Block::paragraph:
        out += "P" + join(b.lines, styled);
        break;
      case Block::preformatted:
        out += "C" + join(b.lines, styled);
        break;
      case Block::table:
        out += "T" + join(b.lines, styled) +
               join(b.columns, [](size_t at) { return std::to_string(at); });
        break;
      case Block::heading:
        out += "H" + std::to_string(b.level) + ":" + b.text;
        break;
      case Block::list:
        out += "L" + join(b.items, [](const ListItem& i) {
                 std::string item = std::string(i.number) + std::string(i.text);
                 for (const StyledText& more : i.more) item += "+" + std::string(more.text);
                 return item;
               });
        break;
      case Block::bullets:
        out += "B" + join(b.bullet_items, [](const Bullet& i) {
                 std::string item(static_cast<size_t>(i.depth), '>');
                 for (size_t k = 0; k < i.lines.size(); ++k) {
                   item += (k > 0 ? "+" : "") + std::string(i.lines[k].text);
                 }
                 return item;
               });
        break;
      case Block::raw:
        out += "R" + join(b.raw_lines, [](const std::string& s) { return s; });
        break;
      case Block::page_break:
        out += "/";
        break;
      case Block::contents_entry:
        out += "E:" + b.text;
        break;
    }
  });
  return out;
}

TEST(ExportBlocks, TextLinesBecomeParagraphsAndPreformattedText) {
  struct Case {
    std::vector<std::string> lines;
    const char* blocks;
  } cases[] = {
      {{"one", "two", "", "three"}, "P[one|two] P[three]"},
      // A heading ends at its last character: control characters, and the spaces
      // before them, are left out.
      {{".h1 1.| Title \x01", ".h2 1.1.|\x02 \x7f"}, "H1:1. Title H2:1.1."},
      {{"one  ", "   "}, "P[one]"},
      // A first-line indent starts a paragraph; a deeper run is preformatted.
      {{"  First", "rest", "  Second", "more"}, "P[First|rest] P[Second|more]"},
      {{"text", "    code", "    more code", "text"}, "P[text] C[    code|    more code] P[text]"},
      {{"text", "  lone"}, "P[text] C[  lone]"},
      {{"  a", "  b", "c", "d", "e"}, "C[  a|  b] P[c|d|e]"},
      // Paragraphs told apart by first-line indents alone, one-line ones too, however
      // many lines are indented.
      {{"   one", "more", "   two", "more", "   three", "   four"},
       "P[one|more] P[two|more] P[three] P[four]"},
      // Columns aligned through the lines, or a tab as read, make them preformatted;
      // gaps that meet in no column (two spaces after a comma or a sentence) do not.
      {{"name   value", "x      y"}, "T[name   value|x      y][7]"},
      // Numbers aligned right share the gap before them.
      {{"Region      T1", "North      120", "Centre      98", "South       7"},
       "T[Region      T1|North      120|Centre      98|South       7][11]"},
      {{"End.  Next", "Sure?  Yes"}, "P[End.  Next|Sure?  Yes]"},
      {{"a  b", "text"}, "P[a  b|text]"},
      {{"Yes,  of course.", "It is."}, "P[Yes,  of course.|It is.]"},
      {{"\tplain", "text"}, "C[plain|text]"},
      // A caption before columns, and text after them, stay paragraphs.
      {{"Sizes of paper:", "Name      Width", "A4        210", "Letter    216", "All in mm."},
       "P[Sizes of paper:] T[Name      Width|A4        210|Letter    216][10] P[All in mm.]"},
      // Justified lines: gaps meet in a column only by chance.
      {{"aaa  bbb ccc dd", "eee fff  ggg hh", "iii  jjj kkk ll", "end."},
       "P[aaa  bbb ccc dd|eee fff  ggg hh|iii  jjj kkk ll|end.]"},
      // Drawing is layout.
      {{"\xDA\xC4\xC4\xBF", "\xC0\xC4\xC4\xD9"}, "C[\xDA\xC4\xC4\xBF|\xC0\xC4\xC4\xD9]"},
      // Lines longer than the sixteen bytes looked at at once: gaps and control
      // characters anywhere, across the edge of two blocks too.
      {{"fifteen letters  x", "more text that is long"},
       "P[fifteen letters  x|more text that is long]"},
      {{"fifteen letters  x", "more text        y"},
       "T[fifteen letters  x|more text        y][17]"},
      {{"fifteen letter.  x", "more text that is long"},
       "P[fifteen letter.  x|more text that is long]"},
      {{"a line of sixteen or more \x01 letters", "two"},
       "P[a line of sixteen or more  letters|two]"},
      {{"a line of sixteen or more\x01 letters"}, "P[a line of sixteen or more letters]"},
      {{"thirty-one letters in this line  x"}, "P[thirty-one letters in this line  x]"},
      {{"fifteen letters  fifteen letters", "two"}, "P[fifteen letters  fifteen letters|two]"},
      {{"    a", "x   y", "    b"}, "P[a|x   y] P[b]"},  // first-line indents
      // The body indent is the most frequent one, and is cut from preformatted lines.
      {{"  body", "  body", "      deep", "      deep", "  body"},
       "P[body|body] C[    deep|    deep] P[body]"},
      {{"  body", "  body", "      deep", "  body"}, "P[body|body] P[deep|body]"},
      {{" a", "  b", "", "  c", " d"}, "P[a] C[ b] P[c|d]"},
      // A change of left margin ends a block.
      {{"one", ".lm 5", "two"}, "P[one] P[two]"},
      {{"one", ".pg", "two"}, "P[one] / P[two]"},
      {{".h1 1.| Intro ", "body"}, "H1:1. Intro P[body]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(c.lines), c.blocks) << c.lines[0];
  }
}

// The bytes of a character the source wrote beyond the code page are no drawing: "ã",
// whose first UTF-8 byte is box drawing in code page 437, leaves a table a table.
TEST(ExportBlocks, ACharacterAsWrittenIsNoDrawing) {
  const std::string a_tilde("\0\x02\xC3\xA3", 4);
  EXPECT_FALSE(has_drawing("Regi" + a_tilde + "o"));
  EXPECT_TRUE(has_drawing("\xB3 x"));
  const std::string region = "Regi" + a_tilde + "o     T1";
  EXPECT_EQ(describe({region, "Norte     120"}), "T[" + region + "|Norte     120][10]");
}

// A contents entry ends no block; it goes out before the block it stands in or before,
// after the one it follows.
TEST(ExportBlocks, ContentsEntriesStandWhereTheDocumentPutsThem) {
  struct Case {
    std::vector<std::string> lines;
    const char* blocks;
  } cases[] = {
      {{".dump Preface", "text", "more"}, "E:Preface P[text|more]"},
      {{"text", ".dump Inside", "more"}, "E:Inside P[text|more]"},
      {{"text", ".dump After", ".h1 1.|Next"}, "P[text] E:After H1:1.Next"},
      {{"text", ".dump After", "", "next"}, "P[text] E:After P[next]"},
      {{".le 1.| a", ".dump Within", ".le 2.| b"}, "E:Within L[1.a|2.b]"},
      {{".le 1.| a", ".dump After", ".le 1.| b"}, "L[1.a] E:After L[1.b]"},
      {{"text", ".dump Last"}, "P[text] E:Last"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(c.lines), c.blocks) << c.lines[1];
  }
}

TEST(ExportBlocks, ListsRunWhileNumbersGoUpByOne) {
  struct Case {
    std::vector<std::string> lines;
    const char* blocks;
  } cases[] = {
      {{".le 1.| a", ".le 2.| b"}, "L[1.a|2.b]"},
      {{".le 1.| a", "", " ", ".le 2.| b"}, "L[1.a|2.b]"},
      {{".le 1.| a", ".le 1.| b"}, "L[1.a] L[1.b]"},
      {{".le 1.| a", "text", ".le 2.| b"}, "L[1.a] P[text] L[2.b]"},
      // Deeper lines right after an entry go on with its text; the list goes on.
      // Bullets typed by hand in two lines or more are a list, nested by indent; a line
      // indented past a bullet goes on with its text; one bullet alone is text.
      {{"- one", "- two"}, "B[one|two]"},
      {{"Items:", "* one", "  * inner", "    wrapped", "* two", "after"},
       "P[Items:] B[one|>inner+wrapped|two] P[after]"},
      {{"o first", "o second", "  o deeper", "    o deepest", "o back"},
       "B[first|second|>deeper|>>deepest|back]"},
      {{"- one", "text"}, "P[- one|text]"},
      {{"-one", "-two"}, "P[-one|-two]"},
      {{"body", "body", ".le 1.| a", "   more of a", "   and more", ".le 2.| b"},
       "P[body|body] L[1.a+more of a+and more|2.b]"},
      {{"body", ".le 1.| a", "", "   not of a", ".le 2.| b"},
       "P[body] L[1.a] C[   not of a] L[2.b]"},
      {{".le 1.| a", ".pg", ".le 2.| b"}, "L[1.a] / L[2.b]"},
      {{".le 32767.| a", ".le -32768.| b", ".le -32767.| c"}, "L[32767.a] L[-32768.b|-32767.c]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(c.lines), c.blocks) << c.lines[0];
  }
}

TEST(ExportBlocks, RawBlocksHoldWhatThePrinterPrints) {
  EXPECT_EQ(describe({".raw \x1b@\x1b"
                      "E"
                      "bold\x1b"
                      "F\r\nx_\bz\ty\f"}),
            "R[bold|x_\ty]");
}

TEST(ExportBlocks, BodyIndentIsTheMostFrequentIndentOfTheFirstLines) {
  const auto indent = [](const std::vector<std::string>& lines) {
    StructuredDocument doc;
    fill(doc, lines);
    return body_indent(doc);
  };
  EXPECT_EQ(indent({}), 0u);
  EXPECT_EQ(indent({"   ", ""}), 0u);
  EXPECT_EQ(indent({"  a", "    b", "    c"}), 4u);
  EXPECT_EQ(indent({"    a", "  b"}), 2u);  // a tie: the smaller
  // Only the first lines count.
  std::vector<std::string> lines(lines_before_parts, "  first");
  lines.insert(lines.end(), lines_before_parts + 1, "later");
  EXPECT_EQ(indent(lines), 2u);
}

TEST(ExportBlocks, ColumnGapsAndJustifiedLines) {
  struct Case {
    const char* line;
    std::vector<Gap> gaps;  // runs of two spaces or more between words
  } cases[] = {
      {"plain words here", {}},
      {"a   b", {{1, 4}}},
      {"a  b", {{1, 3}}},
      {"end.  Next", {}},
      {"   leading", {}},
      {"trailing   ", {}},
      {"end.   Next", {{4, 7}}},
      {"a,  b", {}},
      {"a b  c", {{3, 5}}},
      {"a  b   c", {{1, 3}, {4, 7}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(column_gaps(c.line), c.gaps) << c.line;
  // A character the source wrote beyond the code page is one column, however many
  // bytes it takes in the record: "5 €  x".
  const std::string euro = "5 " + std::string("\0\x03\xE2\x82\xAC", 5) + "  x";
  EXPECT_EQ(column_gaps(euro), (std::vector<Gap>{{3, 5}}));
  EXPECT_EQ(byte_of_column(euro, 5), 9u);
  EXPECT_TRUE(justified({"aaa  bbb c", "ddd eee  f", "end"}));
  EXPECT_FALSE(justified({"aaa  bbb c", "ddd eee f", "end"}));     // lengths differ
  EXPECT_FALSE(justified({"aaa    bb c", "ddd eee  ff", "end"}));  // a gap of four
  EXPECT_FALSE(justified({"name   value", "x      y"}));           // two lines tell nothing
}

// A break is a wrap only when the next line's first word would not have fit: the width
// is the document's, the longest lines but an outlier.
TEST(ExportBlocks, ABreakIsAWrapOnlyWhenTheNextWordWouldNotHaveFit) {
  // "café au lait" with the é as the source wrote it (see source_text.h): 12 characters.
  const std::string cafe = "caf" + std::string("\0\x02\xC3\xA9", 4) + " au lait";
  struct Case {
    std::string line;
    const char* next;
    size_t width;
    bool wrapped;
  } cases[] = {
      {"Madame Helene Cote", "Chateau de Beziers", 60, false},        // an address
      {"a line that ends near the edge", "word and more", 34, true},  // 30 + 1 + 4 > 34
      {"a line that ends near the edge", "word and more", 35, false},
      {"trailing spaces   ", "x", 17, false},  // 15 + 1 + 1 = 17: it would have fit
      {"trailing spaces   ", "x", 16, true},
      {"short", "   indented next", 12, true},  // 5 + 1 + 8 > 12
      {"anything", "next", 0, true},            // no width known
      {cafe, "x", 13, true},                    // 12 + 1 + 1 > 13
      {cafe, "x", 14, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_was_wrapped(c.line, c.next, c.width), c.wrapped) << c.line << " / " << c.next;
  }
}

TEST(ExportBlocks, TextWidthLeavesTheLongestLineAside) {
  StructuredDocument doc;
  for (const char* text : {"a much longer line than all of the others", "twelve chars", "",
                           "ten chars.", "  eight.  "}) {
    doc.add(StructureElement::text_line);
    doc.append(text);
  }
  EXPECT_EQ(text_width(doc), 12u);
  StructuredDocument none;
  EXPECT_EQ(text_width(none), 0u);
}

}  // namespace
