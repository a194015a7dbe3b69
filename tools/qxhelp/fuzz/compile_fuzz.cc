// Fuzz target: any bytes as a help source. Compiling must never crash, and the file it
// gives must decompile to a source that compiles to the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  std::string file, text, message, again;
  qxhelp::SourceError error;
  if (!qxhelp::compile_help_source(source, &file, &error)) return 0;
  if (!qxhelp::decompile_help_file(file, &text, &message)) std::abort();
  if (!qxhelp::compile_help_source(text, &again, &error) || again != file) std::abort();
  return 0;
}
