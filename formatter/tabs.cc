// Tab expansion.
#include "tabs.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t tab_limit = 253;
constexpr size_t tab_width = 8;

std::string expanded;  // the line being rebuilt
}  // namespace

size_t expanded_size_bound(size_t n) { return std::max(n, tab_limit) + tab_width; }

// The line is rebuilt once: the bytes between tabs are copied in runs, each tab that
// still fits becomes the spaces to the next stop.
size_t expand_tabs_into(std::string_view line, char* out) {
  const char* p = line.data();
  const size_t n = line.size();
  size_t length = n;  // the line's length as the tabs before have left it
  size_t from = 0;
  char* w = out;
  const void* found = std::memchr(p, '\t', n);
  while (found != nullptr) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(found) - p);
    std::memcpy(w, p + from, at - from);
    w += at - from;
    const size_t spaces = tab_width - static_cast<size_t>(w - out) % tab_width;
    if (length + spaces > tab_limit) {  // this tab and all later ones stay
      from = at;
      break;
    }
    std::memset(w, ' ', tab_width);
    w += spaces;
    length += spaces - 1;
    from = at + 1;
    found = from < n ? std::memchr(p + from, '\t', n - from) : nullptr;
  }
  std::memcpy(w, p + from, n - from);
  return static_cast<size_t>(w - out) + (n - from);
}

size_t expand_tabs(std::string& line) {
  if (line.find('\t') == std::string::npos) return line.size();
  expanded.resize(expanded_size_bound(line.size()));
  expanded.resize(expand_tabs_into(line, expanded.data()));
  line.swap(expanded);
  return line.size();
}
