// Standard output written in large pieces straight to its file descriptor, from
// whichever one thread writes at a time (the thread that builds a Markdown or HTML
// page, when standard output is a file or a pipe). A failed write is kept, not acted
// on: the formatting thread asks for it and ends the run.
#pragma once

#include <atomic>
#include <cerrno>
#include <string>
#include <string_view>

class DirectOutput {
 public:
  explicit DirectOutput(int fd) : fd_(fd) {}
  void write(std::string_view bytes);
  void flush();
  // The errno of the first failed write; 0 while none failed. Any thread may ask.
  int error() const { return error_.load(std::memory_order_relaxed); }
  // A write made elsewhere to the same descriptor failed with `error`.
  void fail(int error) {
    int none = 0;
    error_.compare_exchange_strong(none, error != 0 ? error : EIO, std::memory_order_relaxed);
  }

 private:
  void write_out(std::string_view bytes);

  int fd_;
  std::string buffer_;
  std::atomic<int> error_{0};
};

// When `output` has failed: says so on standard error (a reader that went away needs
// no message) and ends the run with status 3.
void end_run_if_failed(const DirectOutput& output);

// Whether standard output is a terminal.
bool stdout_is_terminal();
