// Copying an included file to the output in chunks of 4096 bytes.
#include "include.h"

#include <cstdint>
#include <string>

#include "dos/bdos.h"
#include "messages.h"
#include "output.h"
#include "page.h"
#include "safer.h"

namespace {

constexpr uint16_t chunk_size = 4096;
// The file is only read, so it is opened for reading only: a file the user may read
// but not write is copied like any other.
constexpr uint16_t read_access = 0;
constexpr uint16_t from_start = 0;

char chunk[chunk_size];
std::string include_name;

}  // namespace

void include_command(std::string_view arg) {
  include_name.assign(arg);
  if (!name_allowed(arg, include_name.c_str(), NameUse::open)) return;
  int16_t handle = bdos_open(include_name.c_str(), read_access);
  if (handle == -1) {
    show_error("File Not FOUND", false);
    return;
  }
  end_page();
  for (uint32_t offset = 0;; offset += chunk_size) {
    bdos_lseek(handle, static_cast<int32_t>(offset), from_start);
    int got = bdos_read(handle, chunk, chunk_size);
    // A failed read has been reported already; what it returned is DOS's error code,
    // not a count. The register block's carry is gone by now (the report itself used
    // it), so the error kept by the read is what tells.
    if (bdos_error != 0) break;
    if (got == chunk_size) {
      out_write(chunk, chunk_size);
      continue;
    }
    // The last, short chunk loses a final form feed.
    if (got > 0 && chunk[got - 1] == '\f') --got;
    if (got > 0) out_write(chunk, static_cast<size_t>(got));
    break;
  }
  bdos_close(handle);
  end_page();
}
