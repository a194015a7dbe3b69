// Writing the formatted output.
#include "output.h"

#include "text_stream.h"

namespace {
std::string* capture_sink = nullptr;
size_t capture_room = 0;                   // where the line of out_line_room starts in the sink
DosTextOutput* standard_output = nullptr;  // dos_stdout(), looked up once

DosTextOutput& output_stream() {
  if (standard_output == nullptr) standard_output = &dos_stdout();
  return *standard_output;
}
}  // namespace

void out_write(const char* data, size_t n) {
  if (n == 0) return;
  if (capture_sink != nullptr) {
    capture_sink->append(data, n);
    return;
  }
  output_stream().write(data, n);
}

void out_write_line(const char* data, size_t n) {
  if (capture_sink != nullptr) {
    capture_sink->append(data, n);
    capture_sink->push_back('\n');
    return;
  }
  output_stream().write_line(data, n);
}

namespace {
[[gnu::noinline, gnu::cold]] char* capture_line_room(size_t max) {
  capture_room = capture_sink->size();
  capture_sink->resize(capture_room + max);
  return capture_sink->data() + capture_room;
}

[[gnu::noinline, gnu::cold]] void capture_commit_line(size_t n) {
  capture_sink->resize(capture_room + n);
  capture_sink->push_back('\n');
}
}  // namespace

char* out_line_room(size_t max) {
  if (capture_sink != nullptr) return capture_line_room(max);
  return output_stream().line_room(max);
}

void out_commit_line(size_t n) {
  if (capture_sink != nullptr) {
    capture_commit_line(n);
    return;
  }
  output_stream().commit_line(n);
}

void out_capture(std::string* sink) { capture_sink = sink; }
