// Fuzz target: the help file reader together with the outline loop of the
// documentation generator. The input is a help file, optionally followed by a line
// "%%" and an outline; without one the outline names the first topics, the last one
// and some beyond the end. Nothing may crash, and every topic read must keep to the
// layout's limits.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/video.h"
#include "docgen.h"
#include "dos/bdos.h"
#include "harness.h"
#include "help/help_file.h"
#include "keys/key_tables.h"
#include "pc/testing.h"
#include "pc/text_stream.h"

namespace {

void check_topic(int16_t t) {
  HelpTopic topic;
  read_help_topic(t, &topic);
  if (topic.entry_count < 1 || topic.entry_count > help_max_entries) std::abort();
  for (const std::string& entry : topic.entries) {
    if (entry.size() > 255) std::abort();
  }
}

std::string default_outline() {
  std::string outline = ".Topics\n";
  const int shown = help_count < 40 ? help_count : 40;
  for (int t = 0; t < shown; ++t) outline += std::to_string(t) + " remark\n";
  outline += std::to_string(help_count - 1) + "\n";
  outline += std::to_string(help_count) + "\n32767\n99999999999\n\n.\n";
  return outline;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();  // the generated document goes to /dev/null
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input, 2);

  enter_scratch();
  write_scratch_file("QX.HLP", parts[0]);
  pc_test_reset();
  console_init();
  restore_default_bindings();
  help_handle = 0;
  help_count = 0;
  unsetenv("QXDIR");

  open_help_file();
  show_help();
  if (help_handle > 0) {
    if (help_count > 0) {
      check_topic(0);
      check_topic(static_cast<int16_t>(help_count - 1));
    }
    std::string outline = parts.size() > 1 ? std::string(parts[1]) : default_outline();
    run_outline(*DosTextInput::from_bytes(outline));
    bdos_close(help_handle);
  }
  help_handle = 0;
  help_count = 0;
  leave_scratch();
  return 0;
}
