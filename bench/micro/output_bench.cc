// The output path: a whole text line through the formatter (markup and font checks,
// the page-full test, the line written) and the DOS text stream's writing alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver.h"
#include "markup.h"
#include "output.h"
#include "pc/text_stream.h"
#include "sample_text.h"
#include "text_line.h"

namespace {

// Lines without tabs go straight to the output; the sample's tabbed lines have their
// tabs expanded into it. The output is captured and dropped every so often.
void BM_TextLine(benchmark::State& state) {
  reset_formatter();
  const std::vector<std::string> lines = sample_lines(1000);
  std::string out;
  out_capture(&out);
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : lines) {
      process_text_line(text);
      bytes += text.size() + 1;
    }
    out.clear();
  }
  out_capture(nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TextLine);

// Lines with bold and underlined stretches (a third of them marked, as a stream gives
// them, with the padding after them): most are marked straight into the output.
void BM_MarkedTextLine(benchmark::State& state) {
  reset_formatter();
  bold_command("* \b");
  ul_command("~ \b_");
  std::vector<std::string> lines = sample_lines(1000);
  for (size_t i = 0; i < lines.size(); i += 3) {
    std::string& line = lines[i];
    if (line.size() < 8) continue;
    const char marker = i % 2 == 0 ? '*' : '~';
    line.insert(line.size() / 4, 1, marker);
    line.insert(line.size() * 3 / 4, 1, marker);
  }
  for (std::string& line : lines) line.append(DosTextInput::view_padding, ' ');
  std::string out;
  out_capture(&out);
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& padded : lines) {
      const std::string_view text(padded.data(), padded.size() - DosTextInput::view_padding);
      process_text_line(text, DosTextInput::view_padding);
      bytes += text.size() + 1;
    }
    out.clear();
  }
  out_capture(nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MarkedTextLine);

// Lines written to a file through the DOS text stream: with their line end in one call,
// and as data and a line feed whose bytes are looked through for line feeds.
void BM_StreamWrite(benchmark::State& state) {
  const std::vector<std::string> lines = sample_lines(1000);
  auto out = DosTextOutput::create("/dev/null");
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& line : lines) {
      if (state.range(0) != 0) {
        out->write_line(line.data(), line.size());
      } else {
        out->write(line.data(), line.size());
        out->write("\n", 1);
      }
      bytes += line.size() + 1;
    }
  }
  out->close();
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_StreamWrite)->Arg(0)->Arg(1)->ArgName("write_line");

}  // namespace
