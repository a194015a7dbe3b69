// A long document is written part by part while it is formatted; what comes out must
// be what the whole record written at once gives, in Markdown and in HTML: parts end
// only where no block or list goes on, and the fonts' looks hold in every part.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "fonts.h"
#include "formatter_fixture.h"
#include "recording.h"
#include "run.h"

namespace {

using ExportPartsTest = FormatterTest;

// Some 100,000 lines of headings (some numbered again), lists, paragraphs, code,
// markup, font escapes and page breaks.
std::string long_document() {
  std::mt19937 random(77);
  std::string doc = ".bold * +\n.ul ~ _\n.enable @\n.ti Parts\n";
  const char* words[] = {"alpha", "beta", "gamma", "delta", "*bold*", "~under~", "@\x01on@\x01"};
  for (int block = 0; block < 12000; ++block) {
    switch (random() % 8) {
      case 6:  // a page break
        doc += ".pg\n";
        break;
      case 7:  // headings numbered again: their anchors take suffixes
        doc += ".nmlv 1 0\n.hl 1 Again\n";
        break;
      case 0:
        doc +=
            ".hl " + std::to_string(1 + random() % 3) + " Section " + std::to_string(block) + "\n";
        break;
      case 1:
        for (int k = 0; k < 3; ++k) doc += ".le entry\n";
        doc += "\n.le after a blank line\n";
        break;
      case 2:
        doc += "    code line\n\tand a tab\n";
        break;
      default:
        for (int k = 0; k < 6; ++k) {
          std::string line;
          for (int w = 0; w < 6; ++w) line += std::string(words[random() % 7]) + " ";
          doc += line + "\n";
        }
    }
    doc += random() % 3 == 0 ? ".ls\n" : "\n";
  }
  return doc + "last @\x01words@\x01 in bold\n";
}

TEST_F(ExportPartsTest, PartByPartIsTheWholeAtOnce) {
  const std::string doc = long_document();
  for (const WriterMaker make : {markdown_writer, html_writer}) {
    const bool markdown = make == markdown_writer;
    SCOPED_TRACE(markdown ? "markdown" : "html");
    const auto fresh = [this] {
      reset_formatter();
      load_font_line("1 27,69 27,70");
      out.clear();
    };
    fresh();
    StructuredDocument whole;
    {
      Recording recording(whole);
      run(doc);
    }
    const std::string at_once = export_document(whole, make);

    fresh();
    std::string by_parts;
    PartWriter writer(make([&](std::string_view bytes) { by_parts.append(bytes); }));
    int parts = 0;
    StructuredDocument record;
    {
      Recording recording(record, [&](StructuredDocument& part) {
        ++parts;
        writer.write(part);
      });
      run(doc);
    }
    writer.finish(record);

    EXPECT_GT(parts, 2);
    EXPECT_EQ(by_parts, at_once);
    // The last line's font holds in the last part.
    EXPECT_NE(by_parts.find(markdown ? "**words**" : "<strong>words</strong>"), std::string::npos);
  }
}

}  // namespace
