// The markup passes on lines with marked stretches (bold and underline sequences of a
// backspace, as a document for an overstriking printer has them).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver.h"
#include "markup.h"
#include "sample_text.h"

namespace {

// Every other line carries a stretch of about half its words.
std::vector<std::string> marked_lines(char marker) {
  std::vector<std::string> lines = sample_lines(1000);
  for (size_t i = 0; i < lines.size(); i += 2) {
    std::string& line = lines[i];
    if (line.size() < 8) continue;
    line.insert(line.size() / 4, 1, marker);
    line.insert(line.size() * 3 / 4, 1, marker);
  }
  return lines;
}

void run_pass(benchmark::State& state, Markup& markup, const std::vector<std::string>& lines) {
  std::string line;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : lines) {
      line.assign(text);
      apply_markup(markup, line);
      bytes += line.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_BoldPass(benchmark::State& state) {
  reset_formatter();
  bold_command("* \b");
  run_pass(state, bold_markup, marked_lines('*'));
}
BENCHMARK(BM_BoldPass);

void BM_UnderlinePass(benchmark::State& state) {
  reset_formatter();
  ul_command("~ \b_");
  run_pass(state, ul_markup, marked_lines('~'));
}
BENCHMARK(BM_UnderlinePass);

// A pass over lines that hold no marker: the common case once a markup is defined.
void BM_PassWithoutMarkers(benchmark::State& state) {
  reset_formatter();
  bold_command("* \b");
  run_pass(state, bold_markup, sample_lines(1000));
}
BENCHMARK(BM_PassWithoutMarkers);

}  // namespace
