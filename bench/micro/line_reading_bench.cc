// Reading lines from a DOS text stream: viewed in place, and copied out.
#include <benchmark/benchmark.h>

#include <string_view>

#include "pc/text_stream.h"
#include "sample_text.h"

namespace {

// Both benchmarks read under this one limit, so the view and the copy are measured alike.
constexpr int read_limit = 1024;

void BM_ReadLineView(benchmark::State& state) {
  // An argument of 1 ends the 20000 lines with CR LF, 0 with LF alone; the fixed seed keeps the
  // bytes the same on every run.
  const std::string document = sample_document(20000, state.range(0) != 0);
  for (auto _ : state) {
    // Building the stream is left out of the timing; each iteration needs a fresh stream because
    // the loop reads it to its end.
    state.PauseTiming();
    auto in = DosTextInput::from_bytes(document);
    state.ResumeTiming();
    std::string_view line;
    while (in->read_line_view(&line, read_limit)) benchmark::DoNotOptimize(line.data());
  }
  // Each iteration reads the whole document, so the bytes are its size times the iteration count.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_ReadLineView)->Arg(0)->Arg(1)->ArgName("crlf");

void BM_ReadLineCopy(benchmark::State& state) {
  const std::string document = sample_document(20000, state.range(0) != 0);
  // read_line copies each line into this buffer; a negative return ends the loop at the end of the
  // stream.
  char buf[read_limit];
  for (auto _ : state) {
    state.PauseTiming();
    auto in = DosTextInput::from_bytes(document);
    state.ResumeTiming();
    while (in->read_line(buf, read_limit) >= 0) benchmark::DoNotOptimize(buf);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(BM_ReadLineCopy)->Arg(0)->Arg(1)->ArgName("crlf");

}  // namespace
