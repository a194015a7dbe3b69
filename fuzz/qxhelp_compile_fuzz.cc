// Fuzz target: any bytes as a help source, taken as they stand (--cp437) and as UTF-8
// the way the tool reads it (characters outside code page 437 written as stand-ins).
// Compiling must never crash, and every file it gives must decompile to a source that
// comes back unchanged through UTF-8, with nothing substituted, and compiles to the same
// file. A source may place bytes anywhere up to the tool's 16 MiB limit with a few
// bytes ("@at 11111110"), and under the sanitizers making a file costs up to a second a
// mebibyte (most of it the first touch of fresh memory), taking it round several times
// that. To keep each run short, files stay within 16 KiB (the example help file has 4):
// a source whose records or placed bytes reach beyond is read but not built, and a file
// that grows beyond with its text is built but not taken round. The tool's own tests
// build the largest file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "code_page.h"
#include "help_layout.h"
#include "help_source.h"

namespace {

constexpr std::size_t largest_file = std::size_t{16} << 10;

bool places_beyond(const qxhelp::HelpSource& source, std::size_t limit) {
  // The records alone: one for every topic number up to the last.
  if (!source.topics.empty() &&
      qxhelp::record_position(std::size_t(source.topics.back().number) + 1) > limit) {
    return true;
  }
  for (const qxhelp::SourceTopic& topic : source.topics) {
    if (topic.has_offset && topic.offset > limit) return true;
  }
  for (const qxhelp::SourceData& data : source.data) {
    if (data.offset > limit) return true;
  }
  return false;
}

void compile_and_round_trip(std::string_view source_text) {
  std::string file, text, message, again, back;
  qxhelp::SourceError error;
  qxhelp::HelpSource source;
  if (!qxhelp::parse_help_source(source_text, &source, &error)) return;
  if (places_beyond(source, largest_file)) return;
  if (!qxhelp::build_help_file(source, &file, &error)) return;
  if (file.size() > largest_file) return;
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
