// The printer stream kept in an unnamed temporary until the run renders it.
#include "kept_stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "driver.h"
#include "options.h"

namespace {

constexpr const char* program = "qxfmt";

// A file of no name, read and written, at descriptor 3 or above (the standard ones may
// be closed, and are to stay as they are); -1 with errno set when none can be made.
int unnamed_file() {
  const char* dir = std::getenv("TMPDIR");
  const std::string folder = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) fd = ::memfd_create("qxfmt-printer-stream", MFD_CLOEXEC);
  if (fd < 0 || fd > 2) return fd;
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  const int error = errno;
  ::close(fd);
  errno = error;
  return moved;
}

}  // namespace

KeptPrinterStream::~KeptPrinterStream() {
  if (stream_ >= 0) ::close(stream_);
  if (saved_ >= 0) ::close(saved_);
}

std::optional<int> KeptPrinterStream::begin(const FormatterOptions& options) {
  if (options.format == nullptr || options.format->render == nullptr) return std::nullopt;
  const bool to_stdout = !options.output || *options.output == "-";
  if (options.format->not_for_terminal != nullptr && to_stdout && ::isatty(1) == 1) {
    cli::usage_error(program, options.format->not_for_terminal);
    return exit_nothing_to_do;
  }
  stream_ = unnamed_file();
  if (stream_ < 0) {
    std::fprintf(stderr, "%s: cannot keep the printer stream: %s\n", program, std::strerror(errno));
    return exit_output_failed;
  }
  saved_ = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  if ((saved_ < 0 && errno != EBADF) || ::dup2(stream_, 1) < 0) {
    std::fprintf(stderr, "%s: cannot keep the printer stream: %s\n", program, std::strerror(errno));
    return exit_output_failed;
  }
  return std::nullopt;
}

bool KeptPrinterStream::render(const FormatterOptions& options) {
  if (stream_ < 0) return true;
  // Standard output as it was; closed, when it was closed (the rendering then fails to
  // write it, as the printer stream would have).
  if (saved_ >= 0) {
    ::dup2(saved_, 1);
    ::close(saved_);
    saved_ = -1;
  } else {
    ::close(1);
  }
  if (::lseek(stream_, 0, SEEK_SET) < 0) {
    std::fprintf(stderr, "%s: cannot read the printer stream back: %s\n", program,
                 std::strerror(errno));
    return false;
  }
  const int status = options.format->render(stream_, options);
  ::close(stream_);
  stream_ = -1;
  return status == exit_done;
}
