// Tab expansion.
#include "tabs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tagged_line.h"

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

namespace {

// A line being rebuilt into `out`: the bytes between tabs are copied in runs, each tab
// that still fits becomes the spaces to the next stop (eight are stored, as many kept).
struct Expansion {
  char* out;
  char* w;        // where the next byte goes
  size_t length;  // the line's length as the tabs before have left it
  size_t from;    // the first byte not yet copied

  // The tab at `at`, the bytes before it written. False when its spaces would take the
  // line past the limit: it and all later tabs stay, copied with the rest.
  bool put_tab(size_t at) {
    static constexpr char eight_spaces[tab_width + 1] = "        ";
    const size_t spaces = tab_width - static_cast<size_t>(w - out) % tab_width;
    if (length + spaces > tab_limit) {
      from = at;
      return false;
    }
    std::memcpy(w, eight_spaces, tab_width);
    w += spaces;
    length += spaces - 1;
    from = at + 1;
    return true;
  }
};

}  // namespace

size_t expand_tabs_into(std::string_view line, char* out, size_t padding_after) {
  const char* p = line.data();
  const size_t n = line.size();
  Expansion e{out, out, n, 0};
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
      e.w = copy_blocks(e.w, p + e.from, at - e.from);
      if (!e.put_tab(at)) break;
    }
    return static_cast<size_t>(copy_blocks(e.w, p + e.from, n - e.from) - out);
  }
#endif
  for (const void* found = std::memchr(p, '\t', n); found != nullptr;) {
    const size_t at = static_cast<size_t>(static_cast<const char*>(found) - p);
    std::memcpy(e.w, p + e.from, at - e.from);
    e.w += at - e.from;
    if (!e.put_tab(at)) break;
    found = e.from < n ? std::memchr(p + e.from, '\t', n - e.from) : nullptr;
  }
  std::memcpy(e.w, p + e.from, n - e.from);
  return static_cast<size_t>(e.w - out) + (n - e.from);
}

size_t expand_tabs(std::string& line) {
  if (line.find('\t') == std::string::npos) return line.size();
  expanded.resize(expanded_size_bound(line.size()));
  expanded.resize(expand_tabs_into(line, expanded.data()));
  line.swap(expanded);
  return line.size();
}

size_t expand_tabs(std::string& line, TaggedLine* tags) {
  if (tags == nullptr || line.find('\t') == std::string::npos) return expand_tabs(line);
  static std::string before;
  before = line;
  expand_tabs(line);
  // A tab that went became the spaces up to the next stop, at the place it had in the
  // expanded line; one that stayed is a tab there still.
  static TagBuffer after;
  TagBuffer& tagged = tags->filled();
  ByteTag* w = after.room(line.size());
  size_t j = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    const size_t spaces = before[i] == '\t' && line[j] != '\t' ? tab_width - j % tab_width : 1;
    w = std::fill_n(w, spaces, tagged[i]);
    j += spaces;
  }
  after.resize(line.size());
  tagged.swap(after);
  return line.size();
}
