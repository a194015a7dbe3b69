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

// While `sink` is not null every output byte is appended to it instead of being
// written (LF not yet translated).
void out_capture(std::string* sink);
