// Font escape replacement: lines with an escape pair around a word, and lines without.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "driver.h"
#include "fonts.h"
#include "sample_text.h"

namespace {

// Each iteration restores every line from the prepared copies and adds up what
// replace_font_escapes returns for it.
void BM_FontEscapes(benchmark::State& state) {
  reset_formatter();
  load_font_line("1 27,69 27,70");
  load_font_line("2 27,45,1 27,45,0");
  std::vector<std::string> lines = sample_lines(1000);
  for (size_t i = 0; i < lines.size(); ++i) {
    // With the argument 0 all lines stay plain; lines under 10 bytes are skipped so the two
    // inserts land apart inside the line.
    if (state.range(0) == 0 || lines[i].size() < 10) continue;
    const std::string escape = std::string("\xff") + static_cast<char>(1 + i % 2);
    // The middle insert goes first so it cannot shift position 3; the pair then encloses the text
    // between them.
    lines[i].insert(lines[i].size() / 2, escape);
    lines[i].insert(3, escape);
  }
  std::string line;
  size_t bytes = 0;
  for (auto _ : state) {
    for (const std::string& text : lines) {
      // The assign puts back the unchanged text before each call, since line is handed to
      // replace_font_escapes by reference.
      line.assign(text);
      bytes += replace_font_escapes(line);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_FontEscapes)->Arg(0)->Arg(1)->ArgName("escapes");

}  // namespace
