// A spool in an unlinked temporary file.
#include "spool.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "machine.h"

Spool::~Spool() {
  if (fd_ >= 0) ::close(fd_);
}

void Spool::fail(const char* what, int error) {
  pc_warn((std::string(what) + ": " + std::strerror(error)).c_str());
  pc_exit(3);  // the output could not be written
}

void Spool::write(std::string_view bytes) {
  // The temporary file is tried once, at the first write: the name is unlinked at once so the file
  // goes with fd_, and if mkstemp fails, this and every later write go to memory_ instead.
  if (!tried_file_) {
    tried_file_ = true;
    const char* dir = std::getenv("TMPDIR");
    std::string name = (dir != nullptr && *dir != '\0') ? dir : "/tmp";
    name += "/qxfmt-page-XXXXXX";
    fd_ = mkstemp(name.data());
    if (fd_ >= 0) ::unlink(name.c_str());
  }
  if (fd_ < 0) {
    memory_.append(bytes);
    return;
  }
  // A failed write is kept, not reported: the rest of this and later writes are skipped, and
  // copy_to ends the run with it. A write of zero bytes counts as EIO.
  while (!bytes.empty() && write_error_ == 0) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) write_error_ = n < 0 ? errno : EIO;
    if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Spool::copy_to(const std::function<void(std::string_view)>& sink) {
  if (fd_ < 0) {
    // Nothing written leaves the sink uncalled.
    if (!memory_.empty()) sink(memory_);
    return;
  }
  if (write_error_ != 0) fail("cannot write the page's temporary file", write_error_);
  // Reading starts from the file's beginning; the sink gets pieces of up to 65536 bytes.
  if (::lseek(fd_, 0, SEEK_SET) < 0) fail("cannot read the page's temporary file", errno);
  std::vector<char> chunk(size_t{1} << 16);
  for (;;) {
    const ssize_t n = ::read(fd_, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("cannot read the page's temporary file", errno);
    if (n == 0) return;
    sink(std::string_view(chunk.data(), static_cast<size_t>(n)));
  }
}
