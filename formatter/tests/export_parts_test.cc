// A long document is written part by part while it is formatted, each part built on a
// second thread while the next is recorded; what comes out must be what the whole
// record written at once gives, in Markdown and in HTML: parts end
// only where no block or list goes on, and the fonts' looks hold in every part.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "export.h"
#include "export_pipeline.h"
#include "fonts.h"
#include "formatter_fixture.h"
#include "structure_recorder.h"

namespace {

using ExportPartsTest = FormatterTest;

// A writer slower than the formatting, each part taking its own time to build, so
// that parts wait for the builders, finish out of order, and every record is in use
// at times.
class SlowWriter : public DocumentWriter {
 public:
  explicit SlowWriter(DocumentWriter& writer) : writer_(writer) {}
  void begin(const StructuredDocument& first_part) override { writer_.begin(first_part); }
  std::unique_ptr<PartText> new_part_text(size_t part_bytes) const override {
    return writer_.new_part_text(part_bytes);
  }
  void build(const StructuredDocument& part, PartText& text) const override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + part.elements.size() % 5));
    writer_.build(part, text);
  }
  void write(PartText& text) override { writer_.write(text); }
  void finish() override { writer_.finish(); }

 private:
  DocumentWriter& writer_;
};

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
  for (OutputFormat format : {OutputFormat::markdown, OutputFormat::html}) {
    SCOPED_TRACE(format == OutputFormat::markdown ? "markdown" : "html");
    const auto fresh = [this] {
      reset_formatter();
      load_font_line("1 27,69 27,70");
      out.clear();
    };
    // Whole.
    fresh();
    StructuredDocument whole;
    record_structure(&whole);
    run(doc);
    record_structure(nullptr);
    const std::string at_once =
        format == OutputFormat::markdown ? export_markdown(whole) : export_html(whole);

    // Part by part, on one builder or three, written by this thread or by the builders.
    for (const auto& [builders, on_builders] :
         {std::pair<size_t, bool>{1, false}, {1, true}, {3, false}, {3, true}}) {
      SCOPED_TRACE(std::to_string(builders) + (on_builders ? " builders writing" : " builders"));
      fresh();
      std::string by_parts;
      std::unique_ptr<DocumentWriter> writer =
          format == OutputFormat::markdown
              ? markdown_writer([&](std::string_view bytes) { by_parts.append(bytes); })
              : html_writer([&](std::string_view bytes) { by_parts.append(bytes); });
      int parts = 0;
      {
        SlowWriter slow(*writer);
        PartPipeline pipeline(slow, on_builders, builders);
        record_structure(pipeline.first(), nullptr, [&](StructuredDocument* part) {
          ++parts;
          return pipeline.hand_over(part);
        });
        run(doc);
        StructuredDocument* last = recorded_structure;
        record_structure(nullptr);
        pipeline.finish(last);
      }

      EXPECT_GT(parts, 2);
      EXPECT_EQ(by_parts, at_once);
      // The last line's font holds in the last part.
      EXPECT_NE(
          by_parts.find(format == OutputFormat::markdown ? "**words**" : "<strong>words</strong>"),
          std::string::npos);
    }
  }
}

}  // namespace
