// The formatted output: standard output as a DOS text stream (every line feed goes out
// as CR LF). Tests may capture the bytes instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pc/text_stream.h"

void out_write(const char* data, size_t n);
inline void out_write(std::string_view text) { out_write(text.data(), text.size()); }
// Bytes that hold no line feed, and then a line end.
void out_write_line(const char* data, size_t n);
// `count` empty lines.
void out_write_empty_lines(size_t count);
// Room for a line of at most `max` bytes holding no line feed, built in place and then
// written with its line end by out_commit_line(n). Nothing else is written in between.
inline char* out_line_room(size_t max);
inline void out_commit_line(size_t n);

// While `sink` is not null every output byte is appended to it instead of being
// written (LF not yet translated). With `lines_dropped`, the lines (out_write_line,
// out_write_empty_lines, lines built in place) are dropped instead, and only what
// out_write writes reaches the sink: a run whose printer stream is not wanted keeps
// the bytes of included files that way.
void out_capture(std::string* sink, bool lines_dropped = false);

// What the functions above share; lines built in place are the most frequent writes,
// so their way is inline.
namespace output_detail {
extern std::string* capture_sink;
extern bool lines_dropped;
extern DosTextOutput* standard_output;  // dos_stdout(), looked up at the first write
DosTextOutput& find_standard_output();
[[gnu::cold]] char* capture_line_room(size_t max);
[[gnu::cold]] void capture_commit_line(size_t n);

inline DosTextOutput& output_stream() {
  return standard_output != nullptr ? *standard_output : find_standard_output();
}
}  // namespace output_detail

[[gnu::always_inline]] inline char* out_line_room(size_t max) {
  if (output_detail::capture_sink != nullptr) return output_detail::capture_line_room(max);
  return output_detail::output_stream().line_room(max);
}

[[gnu::always_inline]] inline void out_commit_line(size_t n) {
  if (output_detail::capture_sink != nullptr) {
    output_detail::capture_commit_line(n);
    return;
  }
  output_detail::output_stream().commit_line(n);
}
