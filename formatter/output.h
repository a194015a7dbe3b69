// The formatted output: standard output as a DOS text stream (every line feed goes out
// as CR LF). Tests may capture the bytes instead.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

void out_write(const char* data, size_t n);
inline void out_write(std::string_view text) { out_write(text.data(), text.size()); }
// Bytes that hold no line feed, and then a line end.
void out_write_line(const char* data, size_t n);
// Room for a line of at most `max` bytes holding no line feed, built in place and then
// written with its line end by out_commit_line(n). Nothing else is written in between.
char* out_line_room(size_t max);
void out_commit_line(size_t n);

// While `sink` is not null every output byte is appended to it instead of being
// written (LF not yet translated).
void out_capture(std::string* sink);
