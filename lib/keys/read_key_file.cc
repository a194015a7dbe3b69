// Loading the key binding file.
#include <bit>

#include "dos/bdos.h"
#include "keys/key_file.h"
#include "keys/key_tables.h"

static_assert(std::endian::native == std::endian::little,
              "the maps are read into memory as the file holds them: little-endian");
static_assert(sizeof(ScanMap) == key_file_scan_bytes && sizeof(CharMap) == key_file_char_bytes);

void read_key_file(int16_t handle) {
  // The byte counts are not looked at: whatever a read brought in replaces the map's
  // bytes from the start, and the rest keeps its previous values.
  bdos_lseek(handle, 0, 0);
  bdos_read(handle, scan_map.data(), key_file_scan_bytes);
  bdos_lseek(handle, key_file_scan_bytes, 0);
  bdos_read(handle, char_map.data(), key_file_char_bytes);
  bdos_close(handle);
}
