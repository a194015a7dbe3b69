// Fuzz target: any bytes as a help file. Decompiling must never crash, and every file
// it accepts must compile back from its source to exactly the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string text, message, again;
  if (!qxhelp::decompile_help_file(file, &text, &message)) return 0;
  qxhelp::SourceError error;
  if (!qxhelp::compile_help_source(text, &again, &error) || again != file) std::abort();
  return 0;
}
