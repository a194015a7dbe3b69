// Tab expansion.
#include "tabs.h"

namespace {
constexpr size_t tab_limit = 253;
constexpr size_t tab_width = 8;
}  // namespace

size_t expand_tabs(std::string& line) {
  size_t i = line.find('\t');
  while (i != std::string::npos) {
    size_t n = tab_width - i % tab_width;
    if (line.size() + n > tab_limit) break;
    line.replace(i, 1, n, ' ');
    i = line.find('\t', i + n);
  }
  return line.size();
}
