// Fuzz target: any bytes as a help source. Compiling must never crash, and every file it
// gives must decompile to a source that compiles to the same file. A source may place
// bytes anywhere up to the tool's 16 MiB limit; files over 1 MiB are compiled but not
// taken round, to keep each run short.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "help_source.h"

namespace {
constexpr std::size_t largest_round_trip = std::size_t{1} << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  std::string file, text, message, again;
  qxhelp::SourceError error;
  if (!qxhelp::compile_help_source(source, &file, &error)) return 0;
  if (file.size() > largest_round_trip) return 0;
  if (!qxhelp::decompile_help_file(file, &text, &message)) std::abort();
  if (!qxhelp::compile_help_source(text, &again, &error) || again != file) std::abort();
  return 0;
}
