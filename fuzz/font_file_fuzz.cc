// Fuzz target: the printer font file loader and the font escapes. The input is a font
// file, optionally followed by a line "%%" and text lines whose escapes are replaced.
// Every entry must point into the code pool, and an escape must become exactly the
// codes of its entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fonts.h"
#include "harness.h"
#include "pc/text_stream.h"

namespace {

void check_table() {
  for (const FontEntry& entry : font_table) {
    if (entry.on_start + entry.on_count > code_pool.size()) std::abort();
    if (entry.off_start + entry.off_count > code_pool.size()) std::abort();
  }
}

// Each escape of every selector, switched on and then off again.
void check_every_escape() {
  for (int k = 0; k < font_count; ++k) {
    const FontEntry entry = font_table[static_cast<size_t>(k)];
    for (int round = 0; round < 2; ++round) {
      const bool on = font_table[static_cast<size_t>(k)].on_next != 0;
      std::string line = "a";
      line.push_back(font_marker);
      line.push_back(static_cast<char>(k));
      line.push_back('b');
      const size_t length = replace_font_escapes(line);
      const uint32_t count = on ? entry.on_count : entry.off_count;
      if (length != line.size() || line.size() != 2 + count) std::abort();
      const uint32_t start = on ? entry.on_start : entry.off_start;
      if (line.compare(1, count, reinterpret_cast<const char*>(code_pool.data()) + start, count) !=
          0) {
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input, 2);

  reset_fonts();
  load_font_file(*DosTextInput::from_bytes(std::string(parts[0])));
  check_table();
  if (font_marker != 0) check_every_escape();
  if (parts.size() > 1) {
    std::string text(parts[1]);
    replace_font_escapes(text);
    check_table();
  }
  reset_fonts();
  return 0;
}
