// Writing the formatted output.
#include "output.h"

namespace output_detail {
std::string* capture_sink = nullptr;
bool lines_dropped = false;
DosTextOutput* standard_output = nullptr;
}  // namespace output_detail

using output_detail::capture_sink;

namespace {
size_t capture_room = 0;   // where the line of out_line_room starts in the sink
std::string dropped_line;  // room for a line built in place only to be dropped
}  // namespace

namespace output_detail {

DosTextOutput& find_standard_output() {
  if (standard_output == nullptr) standard_output = &dos_stdout();
  return *standard_output;
}

// When lines are dropped, the room is a scratch string that only grows and is never committed, so
// callers still build in place. Otherwise the sink grows by max bytes, and capture_room records
// where they start.
char* capture_line_room(size_t max) {
  if (lines_dropped) {
    if (dropped_line.size() < max) dropped_line.resize(max);
    return dropped_line.data();
  }
  capture_room = capture_sink->size();
  capture_sink->resize(capture_room + max);
  return capture_sink->data() + capture_room;
}

void capture_commit_line(size_t n) {
  if (lines_dropped) return;
  // Cuts the sink back to the n bytes actually used, then adds the line feed. This depends on
  // nothing being appended between room and commit, because capture_room holds a single position.
  capture_sink->resize(capture_room + n);
  capture_sink->push_back('\n');
}

}  // namespace output_detail

void out_write(const char* data, size_t n) {
  if (n == 0) return;
  if (capture_sink != nullptr) {
    capture_sink->append(data, n);
    return;
  }
  output_detail::find_standard_output().write(data, n);
}

void out_write_line(const char* data, size_t n) {
  if (capture_sink != nullptr) {
    if (output_detail::lines_dropped) return;
    capture_sink->append(data, n);
    capture_sink->push_back('\n');
    return;
  }
  output_detail::find_standard_output().write_line(data, n);
}

void out_write_empty_lines(size_t count) {
  if (capture_sink != nullptr) {
    if (output_detail::lines_dropped) return;
    capture_sink->append(count, '\n');
    return;
  }
  output_detail::find_standard_output().write_empty_lines(count);
}

void out_capture(std::string* sink, bool drop_lines) {
  capture_sink = sink;
  // drop_lines counts only while capturing. A null sink clears the flag, so a later capture keeps
  // lines unless it asks otherwise.
  output_detail::lines_dropped = sink != nullptr && drop_lines;
}
