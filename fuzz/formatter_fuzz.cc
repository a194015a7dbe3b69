// Fuzz target: a whole formatter run. The input is a document, then optionally a font
// file and up to three files the document can name ("s1", "s2", "s3"), separated by
// lines that hold only "%%". Nothing may crash or hang, whatever the files hold, and
// the fast ways of text lines must print what the steps print one by one: the
// document is formatted with them and without them, and the outputs compared.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/video.h"
#include "contents.h"
#include "driver.h"
#include "fast_ways.h"
#include "fonts.h"
#include "harness.h"
#include "output.h"
#include "page.h"
#include "pc/testing.h"
#include "pc/text_stream.h"

namespace {

// The page commands whose numbers multiply the output: every line may bring that many
// blank lines or spaces.
bool multiplies_output(std::string_view name) {
  static constexpr std::string_view names[] = {"SP", "PS", "FM", "LM"};
  for (std::string_view n : names) {
    if (name.size() != n.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size(); ++i) {
      same = same && (name[i] & ~0x20) == n[i];
    }
    if (same) return true;
  }
  return false;
}

// A run's output grows with the page settings: a document of a few lines can ask for
// gigabytes of blank lines. Inputs whose page commands set a value above 512 (taken the
// way the formatter takes it, low 16 bits) are left out, to keep every run short.
bool output_stays_small(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] != '.') continue;
    size_t pos = 1;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t name_end = line.find_first_of(" ,", pos);
    if (!multiplies_output(line.substr(pos, name_end - pos))) continue;
    uint32_t value = 0;
    for (size_t i = pos; i <= line.size(); ++i) {
      if (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + static_cast<uint32_t>(line[i] - '0');
        continue;
      }
      if (static_cast<int16_t>(value & 0xFFFF) > 512) return false;
      value = 0;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();  // the formatted pages go to /dev/null
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input, 5);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 1 && !output_stays_small(parts[i])) return 0;
  }

  std::string printed[2];
  for (const bool fast : {true, false}) {
    // Each run has its own scratch folder. The formatter bounds the files a run opens
    // itself (sources_per_run), so the guard's budget lets it reach that bound.
    enter_scratch(sources_per_run + 64);
    for (size_t i = 2; i < parts.size(); ++i) {
      write_scratch_file("s" + std::to_string(i - 1), parts[i]);
    }
    pc_test_reset();
    console_init();
    reset_formatter();
    fast_ways_allowed = fast;
    out_capture(&printed[fast ? 0 : 1]);
    if (parts.size() > 1) load_font_file(*DosTextInput::from_bytes(std::string(parts[1])));
    run_line_loop(DosTextInput::from_bytes(std::string(parts[0])));
    finish_document();
    close_contents_file();
    out_capture(nullptr);
    reset_formatter();
    leave_scratch();
  }
  fast_ways_allowed = true;
  if (printed[0] != printed[1]) __builtin_trap();
  return 0;
}
