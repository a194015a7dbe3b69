// A spool in an unlinked temporary file.
#include "spool.h"

#include <fcntl.h>
#include <sys/sendfile.h>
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
  while (!bytes.empty() && write_error_ == 0) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) write_error_ = n < 0 ? errno : EIO;
    if (n > 0) bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Spool::copy_to(const std::function<void(std::string_view)>& sink) {
  if (fd_ < 0) {
    if (!memory_.empty()) sink(memory_);
    return;
  }
  if (write_error_ != 0) fail("cannot write the page's temporary file", write_error_);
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

namespace {

// Writes all of `bytes` to `fd`; false, with errno, when a write failed.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t w = ::write(fd, bytes.data(), bytes.size());
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

}  // namespace

bool Spool::send_to(int fd) {
  if (fd_ < 0) return write_all(fd, memory_);
  if (write_error_ != 0) fail("cannot write the page's temporary file", write_error_);
  const off_t size = ::lseek(fd_, 0, SEEK_END);
  if (size < 0) fail("cannot read the page's temporary file", errno);
  off_t offset = 0;
  while (offset < size) {
    const ssize_t sent = ::sendfile(fd, fd_, &offset, static_cast<size_t>(size - offset));
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0 && (errno == EINVAL || errno == ENOSYS) && offset == 0) {
      // This descriptor takes no bytes from the kernel's copy: they go through here.
      bool written = true;
      copy_to([&](std::string_view bytes) { written = written && write_all(fd, bytes); });
      return written;
    }
    if (sent <= 0) {
      if (sent == 0) errno = EIO;
      return false;
    }
  }
  return true;
}
