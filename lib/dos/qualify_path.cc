// File-name qualification: a name completed to drive, directory and rest.
#include <cstring>

#include "dos/bdos.h"
#include "pc/regs.h"

namespace {

constexpr int dos_interrupt = 0x21;
constexpr size_t name_buffer_size = 255;
constexpr size_t directory_buffer_size = 64;  // what DOS fills for function 47h
constexpr size_t max_directory_and_rest = 79;

// The current drive, 0 for A.
uint8_t current_drive() {
  int_regs.ax = 0x1900;
  pc_interrupt(dos_interrupt, &int_regs, &int_regs);
  return static_cast<uint8_t>(int_regs.ax & 0xFF);
}

// The current directory of a drive (0 the current drive, 1 A, 2 B, ...), without a
// leading or trailing backslash; false when DOS cannot report it.
bool current_directory(uint8_t drive, char* dir) {
  int_regs.ax = 0x4700;
  int_regs.dx = drive;
  pc_interrupt(dos_interrupt, &int_regs, &int_regs, dir);
  dir[directory_buffer_size] = '\0';
  return int_regs.carry == 0;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void qualify_path(char* name) {
  upcase_string(name);

  uint8_t drive;
  if (name[0] != '\0' && name[1] == ':') {
    drive = static_cast<uint8_t>(name[0] - 64);
  } else {
    size_t length = strlen(name);
    // A name that leaves no room for the drive prefix is left as it stands; relative to
    // the current directory of the current drive, it names the same file.
    if (length + 2 >= name_buffer_size) return;
    memmove(name + 2, name, length + 1);
    name[0] = static_cast<char>('A' + current_drive());
    name[1] = ':';
    drive = 0;
  }

  char* rest = name + 2;
  if (is_separator(rest[0])) return;

  char dir[directory_buffer_size + 1] = {};
  if (!current_directory(drive, dir)) return;  // left drive-qualified

  char dir_text[directory_buffer_size + 3] = "\\";
  strcat(dir_text, dir);
  upcase_string(dir_text);
  size_t dir_length = strlen(dir_text);
  if (dir_length > 1) dir_text[dir_length++] = '\\';

  size_t rest_length = strlen(rest);
  if (dir_length + rest_length > max_directory_and_rest) return;

  memmove(rest + dir_length, rest, rest_length + 1);
  memcpy(rest, dir_text, dir_length);
}
