// The help state, and finding and opening the help file.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/bdos.h"
#include "help/help_file.h"

int16_t help_handle;
int16_t help_count;

namespace {

constexpr size_t name_buffer_size = 255;
constexpr uint16_t read_only = 0;

// Builds the help file's name in the directory that QXDIR names; false when the
// variable is not set or the name does not fit the name buffer.
bool name_from_qxdir(char* name) {
  const char* dir = getenv("QXDIR");
  if (dir == nullptr) return false;
  size_t length = strlen(dir);
  const char* format = length > 0 && dir[length - 1] == '\\' ? "%sQX.HLP" : "%s\\QX.HLP";
  int written = snprintf(name, name_buffer_size, format, dir);
  return written >= 0 && static_cast<size_t>(written) < name_buffer_size;
}

int16_t open_qualified(char* name) {
  qualify_path(name);
  return bdos_open(name, read_only);
}

}  // namespace

void open_help_file() {
  char name[name_buffer_size];
  if (name_from_qxdir(name)) help_handle = open_qualified(name);
  if (help_handle <= 0) {
    strcpy(name, "QX.HLP");
    help_handle = open_qualified(name);
  }
  if (help_handle > 0) {
    uint8_t count[2];
    bdos_lseek(help_handle, 0, 0);
    // A file shorter than the count word offers no topic.
    if (bdos_read(help_handle, count, sizeof count) == 2 && bdos_error == 0) {
      help_count = static_cast<int16_t>(count[0] | (count[1] << 8));
    }
  }
}
