// Tab expansion to 8-column stops.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Tabs whose spaces would take the line past 253 characters stay tabs, and so do all
// tabs after them. Returns the new length.
size_t expand_tabs(std::string& line);
// The same, the tags of the line's bytes following them: the spaces of a tab take the
// tab's tag.
struct TaggedLine;
size_t expand_tabs(std::string& line, TaggedLine* tags);
// The same, written to `out`, which has room for expanded_size_bound(line.size())
// bytes; returns the length written. `padding_after` bytes after the line can be read.
size_t expand_tabs_into(std::string_view line, char* out, size_t padding_after = 0);
size_t expanded_size_bound(size_t n);
