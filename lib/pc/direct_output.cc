// Large writes to standard output.
#include "direct_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "machine.h"

namespace {
// Writes gather into pieces of 128 KiB (131072 bytes) before one write system call.
constexpr size_t piece_size = size_t{1} << 17;
}  // namespace

void DirectOutput::write_out(std::string_view bytes) {
  // The loop stops at the first recorded error. After a partial write it continues with the bytes
  // still left.
  while (!bytes.empty() && error() == 0) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 would loop for ever, so it is recorded as EIO.
    if (n <= 0) {
      fail(n < 0 ? errno : EIO);
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void DirectOutput::write(std::string_view bytes) {
  if (error() != 0) return;
  if (buffer_.size() + bytes.size() < piece_size) {
    buffer_.append(bytes);
    return;
  }
  // The buffer goes first, so a large write never overtakes bytes given before it.
  flush();
  if (bytes.size() >= piece_size) {
    write_out(bytes);
  } else {
    buffer_.append(bytes);
  }
}

void DirectOutput::flush() {
  write_out(buffer_);
  buffer_.clear();
}

void end_run_if_failed(const DirectOutput& output) {
  const int error = output.error();
  if (error == 0) return;
  // EPIPE means the reader went away; no message is given, but the status is still 3.
  if (error != EPIPE) {
    pc_warn((std::string("cannot write: standard output: ") + std::strerror(error)).c_str());
  }
  pc_exit(3);  // the output could not be written
}

bool stdout_is_terminal() { return isatty(1) != 0; }
