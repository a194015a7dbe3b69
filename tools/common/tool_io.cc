#include "tool_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "atomic/atomic_file.h"
#include "cli/command_line.h"
#include "cli/visible.h"

namespace tool_io {

namespace {

const char* program_name = "";

bool is_standard_stream(const std::string& name) { return name.empty() || name == "-"; }

// Reads all of `fd`; false with errno set on a failed read.
bool read_all(int fd, std::string* bytes) {
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    bytes->append(buffer, static_cast<std::size_t>(got));
  }
}

// Writes all of `bytes` to `fd`; false with errno set on a failed write.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

void set_program(const char* name) { program_name = name; }
const char* program() { return program_name; }

void report(std::string_view what, std::string_view name, std::string_view reason) {
  // A control character of a document or a name is shown, never sent as it is.
  std::cerr << program_name << ": " << cli::visible(what) << ": " << cli::visible(name) << ": "
            << cli::visible(reason) << '\n';
}

std::string input_name(const std::string& name) { return name == "-" ? "standard input" : name; }

std::string output_name(const std::string& name) {
  return is_standard_stream(name) ? "standard output" : name;
}

bool read_input(const std::string& name, std::string_view kind, std::string* bytes) {
  bytes->clear();
  if (name == "-") {
    if (read_all(STDIN_FILENO, bytes)) return true;
    report("cannot read", input_name(name), std::strerror(errno));
    return false;
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    report("cannot open " + std::string(kind), name, std::strerror(errno));
    return false;
  }
  bool read = read_all(fd, bytes);
  int error = errno;
  ::close(fd);
  if (read) return true;
  report("cannot read " + std::string(kind), name, std::strerror(error));
  return false;
}

bool write_output(const std::string& name, std::string_view kind, std::string_view bytes) {
  if (is_standard_stream(name)) {
    if (write_all(STDOUT_FILENO, bytes)) return true;
    report("cannot write", output_name(name), std::strerror(errno));
    return false;
  }
  // Written under a temporary name and put in place only when complete: a failure or
  // a signal leaves no half-written file, and a file of that name as it was.
  atomic_io::AtomicFile file;
  if (!file.open(name)) {
    report("cannot create " + std::string(kind), name, std::strerror(errno));
    return false;
  }
  if (write_all(file.fd(), bytes) && file.commit()) return true;
  const int error = errno;
  file.abort();
  report("cannot write " + std::string(kind), name, std::strerror(error));
  return false;
}

bool refuse_binary_on_terminal(const std::string& name, std::string_view kind) {
  if (!is_standard_stream(name) || !isatty(STDOUT_FILENO)) return false;
  report("will not write " + std::string(kind), "standard output",
         "it is a terminal; name a file with -o FILE");
  return true;
}

int usage_error(std::string_view message) {
  cli::usage_error(program_name, std::string(message));
  return exit_usage;
}

}  // namespace tool_io
