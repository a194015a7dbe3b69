// Tab expansion.
#include "tabs.h"

namespace {
constexpr size_t tab_limit = 253;
constexpr size_t tab_width = 8;

std::string expanded;  // the line being rebuilt
}  // namespace

// The line is rebuilt once: the bytes between tabs are copied in runs, each tab that
// still fits becomes the spaces to the next stop.
size_t expand_tabs(std::string& line) {
  size_t at = line.find('\t');
  if (at == std::string::npos) return line.size();
  expanded.clear();
  size_t length = line.size();  // the line's length as the tabs before have left it
  size_t from = 0;
  while (at != std::string::npos) {
    expanded.append(line, from, at - from);
    const size_t n = tab_width - expanded.size() % tab_width;
    if (length + n > tab_limit) break;  // this tab and all later ones stay
    expanded.append(n, ' ');
    length += n - 1;
    from = at + 1;
    at = line.find('\t', from);
  }
  if (at != std::string::npos) from = at;
  expanded.append(line, from, std::string::npos);
  line.swap(expanded);
  return line.size();
}
