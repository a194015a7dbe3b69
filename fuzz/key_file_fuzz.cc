// Fuzz target: the key binding file reader. The input is a key binding file of any
// length. The reader must close the file, leave the bytes past the file's end at their
// defaults, and every command must still get a key name.
#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/bdos.h"
#include "harness.h"
#include "keys/key_file.h"
#include "keys/key_tables.h"
#include "pc/testing.h"

namespace {

void check_name(uint16_t command) {
  const char* name = key_name_for_command(command);
  if (name == nullptr || std::strlen(name) > 16) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  enter_scratch();
  write_scratch_file("qx.key", std::string_view(reinterpret_cast<const char*>(data), size));
  pc_test_reset();
  restore_default_bindings();

  int16_t handle = bdos_open("qx.key", 2);
  if (handle <= 0) std::abort();
  read_key_file(handle);
  if (fcntl(handle, F_GETFD) != -1) std::abort();  // the reader closed the file

  // What the file holds replaces the maps from their start; the rest keeps the defaults.
  const auto* scan_bytes = reinterpret_cast<const uint8_t*>(scan_map.data());
  const auto* char_bytes = reinterpret_cast<const uint8_t*>(char_map.data());
  const auto* default_scan = reinterpret_cast<const uint8_t*>(default_scan_map.data());
  const auto* default_char = reinterpret_cast<const uint8_t*>(default_char_map.data());
  for (size_t i = 0; i < key_file_size; ++i) {
    const uint8_t got =
        i < key_file_scan_bytes ? scan_bytes[i] : char_bytes[i - key_file_scan_bytes];
    const uint8_t old =
        i < key_file_scan_bytes ? default_scan[i] : default_char[i - key_file_scan_bytes];
    if (got != (i < size ? data[i] : old)) std::abort();
  }

  for (uint16_t command = 0; command < 140; ++command) check_name(command);
  for (uint16_t command : scan_map) check_name(command);
  for (uint16_t command : char_map) check_name(command);
  check_name(0xFFFF);

  restore_default_bindings();
  leave_scratch();
  return 0;
}
