// Fuzz target: file-name qualification and the name resolver behind every open. The
// input is a name (its first 254 bytes) typed in a working directory a few levels
// deep. The name must stay inside its 255-byte buffer and be completed as designed: a
// drive prefix, then either the name as it was, or the directory and the rest within
// 81 characters. Resolving and opening it must not crash.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dos/bdos.h"
#include "harness.h"
#include "pc/names.h"
#include "pc/testing.h"

namespace {

constexpr size_t name_size = 255;

// A few files and folders whose names differ from typed names only in case.
void make_tree() {
  write_scratch_file("Memo.Txt", "memo\n");
  write_scratch_file("memo.TXT", "other\n");
  const std::string dir = scratch_dir() + "/Docs";
  mkdir(dir.c_str(), 0755);
  write_scratch_file("Docs/Read.Me", "read me\n");
  mkdir((dir + "/Deeper").c_str(), 0755);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The buffer is guarded on both sides: qualify_path must stay in its 255 bytes.
  char guarded[name_size + 32];
  std::memset(guarded, 0x5A, sizeof guarded);
  char* name = guarded + 16;
  std::memset(name, 0, name_size);
  const size_t length = size < name_size - 1 ? size : name_size - 1;
  std::memcpy(name, data, length);
  const size_t typed = std::strlen(name);
  std::string before(name, typed);

  enter_scratch();
  make_tree();
  if (chdir("Docs/Deeper") != 0) std::abort();
  pc_test_reset();

  qualify_path(name);

  for (size_t i = 0; i < 16; ++i) {
    if (guarded[i] != 0x5A || guarded[16 + name_size + i] != 0x5A) std::abort();
  }
  const size_t done = strnlen(name, name_size);
  if (done >= name_size) std::abort();
  if (done > 0) {
    // Always a drive prefix; a name that gained its directory is at most 81 long.
    if (name[1] != ':') {
      if (done != typed || typed + 2 < name_size - 1) std::abort();
    } else if (done > typed + 2 && done > 81) {
      std::abort();
    }
  }

  std::string path;
  resolve_name(name, &path);
  resolve_name(before.c_str(), &path);
  int16_t handle = bdos_open(name, 0);
  if (handle > 0) bdos_close(handle);

  leave_scratch();
  return 0;
}
