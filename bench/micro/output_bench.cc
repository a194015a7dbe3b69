// The output path: a whole text line through the formatter (markup and font checks,
// the page-full test, the line written) and the DOS text stream's writing alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver.h"
#include "output.h"
#include "sample_text.h"
#include "text_line.h"
#include "text_stream.h"

namespace {

// Lines without tabs go straight to the output; the sample's tabbed lines take the
// full way. The output is captured and dropped every so often.
void BM_TextLine(benchmark::State& state) {
  reset_formatter();
  const std::vector<std::string> lines = sample_lines(1000);
  std::string out;
  std::string work;
  out_capture(&out);
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : lines) {
      process_text_line(text, work);
      bytes += text.size() + 1;
    }
    out.clear();
  }
  out_capture(nullptr);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_TextLine);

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
