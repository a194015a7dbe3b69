// A small program on the shared console for terminal tests.
//
//   qxprompt          puts a banner on row 23, which a terminal never shows, and the
//                     "Filename: " prompt on the status row, edits a line, and prints
//                     the result as "<length> [<text>] <hex of the text>".
//   qxprompt --keys   shows each key it reads on the status row as "key <n>: <char>
//                     <scan>" in hexadecimal, until it is interrupted.
#include <cstdio>
#include <cstring>
#include <string>

#include "console/keyboard.h"
#include "console/line_editor.h"
#include "console/status.h"
#include "console/video.h"
#include "pc/machine.h"
#include "pc/text_stream.h"

namespace {

// Double rules (0xCD) around the title: code page 437 that must not reach the terminal.
constexpr char banner_text[] = "\xCD\xCD qxprompt \xCD\xCD";

std::string hex(const char* text) {
  std::string out;
  char digits[3];
  for (const char* p = text; *p != '\0'; ++p) {
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(*p));
    out += digits;
  }
  return out;
}

[[noreturn]] void prompt() {
  put_line(23, banner_text);
  put_line(status_row, "Filename: ");
  char buf[255];
  std::memset(buf, 0, sizeof buf);
  const int16_t length = edit_line(buf);
  dos_stdout().write(std::to_string(length) + " [" + buf + "] " + hex(buf) + "\n");
  pc_exit(0);
}

[[noreturn]] void show_keys() {
  put_line(status_row, "Keys: ");
  for (int n = 1;; ++n) {
    uint8_t scan = 0;
    const uint8_t character = get_key(&scan);
    char line[32];
    std::snprintf(line, sizeof line, "key %d: %02X %02X", n, character, scan);
    put_line(status_row, line);
  }
}

}  // namespace

int main(int argc, char** argv) {
  pc_start("qxprompt");
  console_init();
  if (argc > 1 && std::strcmp(argv[1], "--keys") == 0) show_keys();
  prompt();
}
