// Tab expansion.
#include "tabs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr size_t tab_limit = 253;
constexpr size_t tab_width = 8;

std::string expanded;  // the line being rebuilt

// Copies n bytes sixteen at a time; both sides have room for it.
inline char* copy_blocks(char* w, const char* from, size_t n) {
  for (size_t k = 0; k < n; k += 16) std::memcpy(w + k, from + k, 16);
  return w + n;
}

}  // namespace

size_t expanded_size_bound(size_t n) { return std::max(n, tab_limit) + 16; }

// The line is rebuilt once: the bytes between tabs are copied in runs, each tab that
// still fits becomes the spaces to the next stop (eight are stored, as many kept).
size_t expand_tabs_into(std::string_view line, char* out, size_t padding_after) {
  const char* p = line.data();
  const size_t n = line.size();
  size_t length = n;  // the line's length as the tabs before have left it
  size_t from = 0;
  char* w = out;
  static constexpr char eight_spaces[tab_width + 1] = "        ";
#if defined(__SSE2__)
  // A short line that can be read past its end: its tabs are found at once and the
  // runs between them copied in whole blocks.
  if (n <= 64 && padding_after >= 64) {
    const __m128i tab = _mm_set1_epi8('\t');
    uint64_t tabs = 0;
    for (size_t k = 0; k < 64; k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      tabs |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, tab)))} << k;
    }
    if (n < 64) tabs &= (uint64_t{1} << n) - 1;
    for (; tabs != 0; tabs &= tabs - 1) {
      const size_t at = static_cast<size_t>(__builtin_ctzll(tabs));
      w = copy_blocks(w, p + from, at - from);
      const size_t spaces = tab_width - static_cast<size_t>(w - out) % tab_width;
      if (length + spaces > tab_limit) {  // this tab and all later ones stay
        from = at;
        break;
      }
      std::memcpy(w, eight_spaces, tab_width);
      w += spaces;
      length += spaces - 1;
      from = at + 1;
    }
    return static_cast<size_t>(copy_blocks(w, p + from, n - from) - out);
  }
#endif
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
    std::memcpy(w, eight_spaces, tab_width);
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
