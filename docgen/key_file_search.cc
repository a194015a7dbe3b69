// Finding the user's key binding file.
#include <cstdlib>
#include <string>

#include "docgen.h"
#include "dos/bdos.h"
#include "keys/key_file.h"

void load_key_bindings() {
  // The file is only read, so it is opened for reading only: a file the user may read
  // but not write is used like any other.
  constexpr uint16_t read_only = 0;
  int16_t handle = bdos_open("qx.key", read_only);
  if (handle <= 0) {
    if (const char* key = std::getenv("QXKEY")) {
      // QXKEY names the file itself; when it does not open, nothing else is tried.
      handle = bdos_open(key, read_only);
    } else if (const char* dir = std::getenv("QXDIR")) {
      // A backslash always goes between, even after a trailing one.
      const std::string name = std::string(dir) + "\\qx.key";
      handle = bdos_open(name.c_str(), read_only);
    }
  }
  if (handle > 0) read_key_file(handle);
}
