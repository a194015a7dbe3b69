/*
 * Writes bytes to a stdio file, keeping the first failure's errno; every later write is then
 * skipped.
 */
#include <cerrno>

#include "output.h"

namespace qxprint {

void ByteSink::write(std::string_view bytes) {
  if (failed_ || bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    failed_ = true;
    error_ = errno;
  }
}

bool ByteSink::flush() {
  if (!failed_ && std::fflush(file_) != 0) {
    failed_ = true;
    error_ = errno;
  }
  // False once any earlier write or flush failed.
  return !failed_;
}

}  // namespace qxprint
