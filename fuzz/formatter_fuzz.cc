// Fuzz target: a whole formatter run. The input is a document, then optionally a font
// file and up to three files the document can name ("s1", "s2", "s3"), separated by
// lines that hold only "%%". Nothing may crash or hang, whatever the files hold.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contents.h"
#include "driver.h"
#include "fonts.h"
#include "harness.h"
#include "page.h"
#include "testing.h"
#include "text_stream.h"
#include "video.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();  // the formatted pages go to /dev/null
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input, 5);

  enter_scratch();
  for (size_t i = 2; i < parts.size(); ++i) {
    write_scratch_file("s" + std::to_string(i - 1), parts[i]);
  }
  pc_test_reset();
  console_init();
  reset_formatter();
  if (parts.size() > 1) load_font_file(*DosTextInput::from_bytes(std::string(parts[1])));
  run_line_loop(DosTextInput::from_bytes(std::string(parts[0])));
  finish_document();
  close_contents_file();
  reset_formatter();
  leave_scratch();
  return 0;
}
