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

// A writer slower than the formatting, so that parts wait for the builder and every
// record is in use at times.
class SlowWriter : public DocumentWriter {
 public:
  explicit SlowWriter(DocumentWriter& writer) : writer_(writer) {}
  void write_part(const StructuredDocument& part) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    writer_.write_part(part);
  }
  void drain() override { writer_.drain(); }
  void finish() override { writer_.finish(); }

 private:
  DocumentWriter& writer_;
};

// Some 100,000 lines of headings, lists, paragraphs, code, markup and font escapes.
std::string long_document() {
  std::mt19937 random(77);
  std::string doc = ".bold * +\n.ul ~ _\n.enable @\n.ti Parts\n";
  const char* words[] = {"alpha", "beta", "gamma", "delta", "*bold*", "~under~", "@\x01on@\x01"};
  for (int block = 0; block < 12000; ++block) {
    switch (random() % 6) {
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

    // Part by part, drained by this thread or by the builder.
    for (const bool drain_on_builder : {false, true}) {
      SCOPED_TRACE(drain_on_builder ? "drained by the builder" : "drained here");
      fresh();
      std::string by_parts;
      std::unique_ptr<DocumentWriter> writer =
          format == OutputFormat::markdown
              ? markdown_writer([&](std::string_view bytes) { by_parts.append(bytes); })
              : html_writer([&](std::string_view bytes) { by_parts.append(bytes); });
      int parts = 0;
      {
        SlowWriter slow(*writer);
        PartPipeline pipeline(slow, drain_on_builder);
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
