// Fuzz target: any bytes as a help source, taken as they stand (--cp437) and as UTF-8
// the way the tool reads it (characters outside code page 437 written as stand-ins).
// Compiling must never crash, and every file it gives must decompile to a source that
// comes back unchanged through UTF-8, with nothing substituted, and compiles to the same
// file. A source may place
// bytes anywhere up to the tool's 16 MiB limit; files over 64 KiB are compiled but not
// taken round, to keep each run short: "@at 888888" alone asks for a file of 868 KiB,
// whose decompiled source of 3.4 MB takes seconds to compile again under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "code_page.h"
#include "help_source.h"

namespace {

constexpr std::size_t largest_round_trip = std::size_t{64} << 10;

void compile_and_round_trip(std::string_view source) {
  std::string file, text, message, again, back;
  qxhelp::SourceError error;
  if (!qxhelp::compile_help_source(source, &file, &error)) return;
  if (file.size() > largest_round_trip) return;
  if (!qxhelp::decompile_help_file(file, &text, &message)) std::abort();
  tool_io::ConversionError bad;
  tool_io::SourceWriter writer;
  if (!qxhelp::help_source_to_cp437(tool_io::cp437_to_utf8(text), &back, &writer, &bad) ||
      back != text || !writer.substitutes().empty()) {
    std::abort();
  }
  if (!qxhelp::compile_help_source(text, &again, &error) || again != file) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  compile_and_round_trip(source);
  std::string cp437;
  tool_io::ConversionError bad;
  tool_io::SourceWriter writer;
  if (qxhelp::help_source_to_cp437(source, &cp437, &writer, &bad)) {
    compile_and_round_trip(cp437);
  } else if (bad.line < 1 || bad.column < 1) {
    std::abort();
  }
  return 0;
}
