// Bytes kept aside to be written later, as a page's body is kept while its contents are
// gathered: in an unlinked temporary file (in TMPDIR, else /tmp), so that a long
// document does not sit in memory; in memory when no such file can be made. A file that
// could not be written or read back is reported when the bytes are handed on (copy_to),
// and ends the run with status 3.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class Spool {
 public:
  Spool() = default;
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;
  ~Spool();

  void write(std::string_view bytes);
  // Hands everything written, in pieces, to `sink`.
  void copy_to(const std::function<void(std::string_view)>& sink);

 private:
  [[noreturn]] void fail(const char* what, int error);

  int fd_ = -1;
  int write_error_ = 0;
  bool tried_file_ = false;
  std::string memory_;
};
