// Realistic text for the micro-benchmarks: the lines of an ordinary document, made
// from a fixed seed so every run measures the same bytes.
#pragma once

#include <string>
#include <vector>

// `count` text lines of 3 to 13 words, about one in ten empty and some with tabs.
std::vector<std::string> sample_lines(size_t count);

// The same lines as a document, each ended by a line feed (or CR LF).
std::string sample_document(size_t count, bool crlf = false);
