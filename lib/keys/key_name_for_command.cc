// The key that invokes a command.
#include "keys/key_file.h"
#include "keys/key_tables.h"

const char* key_name_for_command(uint16_t command) {
  // Extended keys are preferred; within each map the lowest code wins.
  for (int scan = 0; scan < scan_code_count; ++scan) {
    if (scan_map[scan] == command) return scan_key_names[scan];
  }
  for (int code = 0; code < char_code_count; ++code) {
    if (char_map[code] == command) return char_key_names[code];
  }
  return "";
}
