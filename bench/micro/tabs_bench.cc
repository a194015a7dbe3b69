// Tab expansion on the sample lines (about one in ten holds a tab) and on lines that
// all hold several.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "sample_text.h"
#include "tabs.h"

namespace {

void BM_ExpandTabs(benchmark::State& state) {
  std::vector<std::string> lines = sample_lines(1000);
  if (state.range(0) != 0) {
    for (std::string& line : lines) {
      for (size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 9)) {
        line[at] = '\t';
      }
    }
  }
  std::string line;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : lines) {
      line.assign(text);
      bytes += expand_tabs(line);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ExpandTabs)->Arg(0)->Arg(1)->ArgName("tabbed");

}  // namespace
