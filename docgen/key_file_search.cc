// Finding the user's key binding file.
#include <cstdlib>
#include <string>

#include "docgen.h"
#include "dos/bdos.h"
#include "keys/key_file.h"

void load_key_bindings() {
  // Opened for reading and writing, so a read-only file counts as missing.
  constexpr uint16_t read_write = 2;
  int16_t handle = bdos_open("qx.key", read_write);
  if (handle <= 0) {
    if (const char* key = std::getenv("QXKEY")) {
      // QXKEY names the file itself; when it does not open, nothing else is tried.
      handle = bdos_open(key, read_write);
    } else if (const char* dir = std::getenv("QXDIR")) {
      // A backslash always goes between, even after a trailing one.
      const std::string name = std::string(dir) + "\\qx.key";
      handle = bdos_open(name.c_str(), read_write);
    }
  }
  if (handle > 0) read_key_file(handle);
}
