// Markup passes and the commands that define them.
#include "markup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
#endif

#include "text_line.h"

Markup bsbe_markup(MarkupKind::bsbe);
Markup bold_markup(MarkupKind::bold);
Markup ul_markup(MarkupKind::ul);
unsigned markup_generation = 1;

namespace {

// The line being rebuilt by a pass, and how much of it is written. Passes take turns
// with two buffers, so a pass may read the line the pass before it made.
std::vector<char> marked_buffers[2];
std::vector<char>* marked = &marked_buffers[0];
size_t marked_used = 0;

// Makes room for `more` bytes after the ones written.
char* room_for(size_t more) {
  if (marked_used + more > marked->size()) marked->resize(2 * (marked_used + more));
  return marked->data() + marked_used;
}

void put(const char* data, size_t n) {
  if (n == 0) return;
  std::memcpy(room_for(n), data, n);
  marked_used += n;
}

// How a markup decorates one byte: the byte, the (first) sequence, and for bold and
// bs/be the byte again and (bs/be) the second sequence. A unit of at most 16 bytes is
// kept ready to be stored whole: as two words, the sequences with zeros where the
// byte goes and the places of the byte (1 in those bytes, so that the byte times it
// puts the byte in each); and for sixteen bytes at a time, as the shuffles that put
// each byte in its places of `size` blocks of output and the sequences around them.
struct Unit {
  explicit Unit(const Markup& markup)
      : twice(markup.kind != MarkupKind::ul),
        again(1 + markup.first_sequence.size()),
        size(again +
             (twice ? 1 + (markup.kind == MarkupKind::bsbe ? markup.second_sequence.size() : 0)
                    : 0)),
        first(markup.first_sequence),
        second(markup.kind == MarkupKind::bsbe ? markup.second_sequence : std::string_view()) {
    if (size > small) return;
    char pattern[small] = {};
    char places[small] = {};
    first.copy(pattern + 1, first.size());
    second.copy(pattern + again + 1, second.size());
    places[0] = 1;
    if (twice) places[again] = 1;
    std::memcpy(pattern_words, pattern, sizeof pattern_words);
    std::memcpy(place_words, places, sizeof place_words);
    for (size_t q = 0; q < 16 * size; ++q) {
      const size_t at = q % size;  // place in the unit of byte q / size
      const bool byte_here = places[at] != 0;
      // A shuffle index with its top bit set puts a zero there.
      shuffles[q / 16][q % 16] = static_cast<uint8_t>(byte_here ? q / size : 0x80);
      sequences[q / 16][q % 16] = static_cast<uint8_t>(byte_here ? 0 : pattern[at]);
    }
  }

  // The largest unit kept ready.
  static constexpr size_t small = 16;
  // Bytes a pass may store past the end of what it wrote: sixty-four decorated bytes
  // stored whole for one. What it wrote can be read as far.
  static constexpr size_t slack = 64 * small;
  static_assert(slack >= marked_line_padding);

  bool twice;    // the byte is written again after the first sequence
  size_t again;  // where it goes
  size_t size;   // bytes a decorated byte becomes
  std::string_view first;
  std::string_view second;
  uint64_t pattern_words[2] = {};
  uint64_t place_words[2] = {};
  alignas(16) uint8_t shuffles[small][16] = {};
  alignas(16) uint8_t sequences[small][16] = {};
};

// Decorates n bytes, one at a time, into `w` (room for n * unit.size bytes and
// Unit::slack more); returns the end of what it wrote.
inline char* decorate_bytes(const Unit& unit, const char* run, size_t n, char* w) {
  const size_t size = unit.size;
  const uint64_t pattern0 = unit.pattern_words[0];
  const uint64_t place0 = unit.place_words[0];
  if (size <= 8) {
    for (size_t i = 0; i < n; ++i, w += size) {
      const uint64_t word = pattern0 | static_cast<uint8_t>(run[i]) * place0;
      std::memcpy(w, &word, 8);
    }
  } else if (size <= Unit::small) {
    const uint64_t pattern1 = unit.pattern_words[1];
    const uint64_t place1 = unit.place_words[1];
    for (size_t i = 0; i < n; ++i, w += size) {
      const uint64_t byte = static_cast<uint8_t>(run[i]);
      const uint64_t words[2] = {pattern0 | byte * place0, pattern1 | byte * place1};
      std::memcpy(w, words, 16);
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      *w++ = run[i];
      w += unit.first.copy(w, unit.first.size());
      if (unit.twice) {
        *w++ = run[i];
        w += unit.second.copy(w, unit.second.size());
      }
    }
  }
  return w;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define QX_SHUFFLE_BLOCKS 1
// Decorates sixteen bytes at a time while sixteen can be read before `text_end`, with
// the byte shuffle of processors that have one; returns how many bytes it decorated.
[[gnu::target("ssse3")]] size_t decorate_blocks(const Unit& unit, const char* run, size_t n,
                                                const char* text_end, char*& w) {
  const size_t size = unit.size;
  size_t done = 0;
  while (done < n && text_end - (run + done) >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + done));
    for (size_t j = 0; j < size; ++j) {
      const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j]));
      const __m128i around = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 16 * j),
                       _mm_or_si128(_mm_shuffle_epi8(bytes, shuffle), around));
    }
    const size_t taken = std::min<size_t>(16, n - done);
    w += taken * size;
    done += taken;
  }
  return done;
}

// A line of at most 64 bytes that can be read 64 bytes past its end, with no two
// markers in a row: every run is copied or decorated as 64 bytes, whatever its length,
// so that how long the runs are decides no branch. Null for a line with two markers in
// a row (the second is text), which is left to mark_blocks. `Size` is the unit's size
// when it is known here (its shuffles then stay in registers), 0 when it is not.
template <size_t Size>
[[gnu::target("ssse3")]] char* mark_short_sized(Markup& markup, const Unit& unit, const char* p,
                                                size_t n, char* w) {
  const __m128i wanted = _mm_set1_epi8(markup.marker);
  uint64_t bits = 0;
  for (size_t k = 0; k < 64; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, wanted)))} << k;
  }
  if (n < 64) bits &= (uint64_t{1} << n) - 1;
  if ((bits & (bits << 1)) != 0) return nullptr;
  const size_t size = Size != 0 ? Size : unit.size;
  __m128i shuffles[Size != 0 ? Size : 1];
  __m128i around[Size != 0 ? Size : 1];
  for (size_t j = 0; j < Size; ++j) {
    shuffles[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j]));
    around[j] = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j]));
  }
  bool active = markup.active;
  size_t i = 0;  // the start of the run
  for (;;) {
    const size_t at = bits != 0 ? static_cast<size_t>(__builtin_ctzll(bits)) : n;
    const char* run = p + i;
    if (active) {
      for (size_t b = 0; b < 64; b += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + b));
        for (size_t j = 0; j < size; ++j) {
          const __m128i shuffle =
              Size != 0 ? shuffles[j]
                        : _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j]));
          const __m128i sequence =
              Size != 0 ? around[j]
                        : _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j]));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(w + b * size + 16 * j),
                           _mm_or_si128(_mm_shuffle_epi8(x, shuffle), sequence));
        }
      }
      w += (at - i) * size;
    } else {
      for (size_t b = 0; b < 64; b += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w + b),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + b)));
      }
      w += at - i;
    }
    if (bits == 0) break;
    // The marker flips the stretch and goes.
    active = !active;
    i = at + 1;
    bits &= bits - 1;
  }
  markup.active = active;
  return w;
}

// The usual units (a byte, a backspace and the byte again or an underscore) have their
// own copy of the pass.
char* mark_short(Markup& markup, const Unit& unit, const char* p, size_t n, char* w) {
  switch (unit.size) {
    case 2:
      return mark_short_sized<2>(markup, unit, p, n, w);
    case 3:
      return mark_short_sized<3>(markup, unit, p, n, w);
    case 4:
      return mark_short_sized<4>(markup, unit, p, n, w);
    default:
      return mark_short_sized<0>(markup, unit, p, n, w);
  }
}

const bool has_shuffle = __builtin_cpu_supports("ssse3");
#endif

// Decorates every byte of a run inside a marked stretch into `w`, which has room for
// n * unit.size bytes and Unit::slack more; the text is not read past `text_end`.
// Returns the end of what it wrote.
inline char* decorate(const Unit& unit, const char* run, size_t n, const char* text_end, char* w) {
#if defined(QX_SHUFFLE_BLOCKS)
  if (has_shuffle && unit.size <= Unit::small) {
    const size_t done = decorate_blocks(unit, run, n, text_end, w);
    run += done;
    n -= done;
  }
#endif
  (void)text_end;
  return decorate_bytes(unit, run, n, w);
}

// The unit of each markup as its sequences now are, worked out again only after a
// markup command or a reset.
Unit units[3] = {Unit(bsbe_markup), Unit(bold_markup), Unit(ul_markup)};
unsigned unit_generation[3] = {};

[[gnu::noinline]] void rebuild_unit(const Markup& markup) {
  const size_t k = static_cast<size_t>(markup.kind);
  units[k] = Unit(markup);
  unit_generation[k] = markup_generation;
}

inline const Unit& unit_of(const Markup& markup) {
  const size_t k = static_cast<size_t>(markup.kind);
  if (unit_generation[k] != markup_generation) rebuild_unit(markup);
  return units[k];
}

void decorate(const Unit& unit, const char* run, size_t n) {
  char* w = room_for(n * unit.size + Unit::slack);
  marked_used = static_cast<size_t>(decorate_bytes(unit, run, n, w) - marked->data());
}

// The pass over a line that cannot outgrow longest_text_line, one marked run after
// another, into `w` (room for n * unit.size bytes and Unit::slack more); returns the end
// of what it wrote.
char* mark_runs(Markup& markup, const Unit& unit, std::string_view text, char* w) {
  const char marker = markup.marker;
  const char* data = text.data();
  const size_t n = text.size();
  const void* found = std::memchr(data, marker, n);
  size_t i = 0;
  for (;;) {
    const size_t at =
        found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
    if (markup.active) {
      w = decorate(unit, data + i, at - i, data + n, w);
    } else {
      std::memcpy(w, data + i, at - i);
      w += at - i;
    }
    if (at >= n) return w;
    // The marker flips the stretch and goes. The byte after it is never itself a
    // marker: it starts the next run, which is decorated or passed as the new state
    // says, and the next marker is looked for after it.
    markup.active = !markup.active;
    i = at + 1;
    found = i + 1 < n ? std::memchr(data + i + 1, marker, n - i - 1) : nullptr;
  }
}

// Copies a run of bytes that stays as it is. `w` has room for 16 bytes past the run;
// the text is not read past `readable_end`.
inline char* copy_run(const char* from, size_t n, const char* readable_end, char* w) {
#if defined(__SSE2__)
  if (static_cast<size_t>(readable_end - from) >= n + 15) {
    for (size_t k = 0; k < n; k += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k)));
    }
    return w + n;
  }
#endif
  (void)readable_end;
  std::memcpy(w, from, n);
  return w + n;
}

// A line short enough to be copied where sixteen bytes can be read from any of its
// places, so that its runs are copied and decorated in whole blocks.
constexpr size_t padded_line = 256;
constexpr size_t padding = 32;

// Copies the line (at most padded_line bytes) to `padded`, zeros after it.
inline void copy_padded(std::string_view text, char* padded) {
  const size_t n = text.size();
  std::memset(padded + n, 0, padding);
#if defined(__SSE2__)
  if (n >= 16) {
    const auto copy16 = [&](size_t k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(padded + k),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k)));
    };
    size_t k = 0;
    for (; k + 16 <= n; k += 16) copy16(k);
    if (k < n) copy16(n - 16);
    return;
  }
#endif
  std::memcpy(padded, text.data(), n);
}

// The markers among n bytes (at most 64), as bits: bit k set when p[k] is the marker.
inline uint64_t marker_bits(const char* p, size_t n, char marker) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i wanted = _mm_set1_epi8(marker);
    const auto block_bits = [&](size_t k) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)))};
    };
    size_t k = 0;
    for (; k + 16 <= n; k += 16) bits |= block_bits(k) << k;
    // The last bytes are looked at in the sixteen that end the text.
    if (k < n) bits |= block_bits(n - 16) << (n - 16);
    return bits;
  }
#endif
  for (size_t k = 0; k < n; ++k) bits |= uint64_t{p[k] == marker} << k;
  return bits;
}

// The same pass for a unit that fits its pattern: the markers of 64 bytes are found at
// once, not one search per run, and the runs between them copied or decorated in
// blocks. The text may be read up to `readable_end`.
char* mark_blocks(Markup& markup, const Unit& unit, std::string_view text, const char* readable_end,
                  char* w) {
  const char* p = text.data();
  const size_t n = text.size();
  const char marker = markup.marker;
  bool active = markup.active;
  const auto run_out = [&](size_t from, size_t to) {
    w = active ? decorate(unit, p + from, to - from, readable_end, w)
               : copy_run(p + from, to - from, readable_end, w);
  };
  size_t i = 0;     // the start of the run not yet written
  size_t next = 0;  // where a marker may be: the byte after a marker is text
  for (size_t base = 0; base < n; base += 64) {
    uint64_t bits = marker_bits(p + base, std::min<size_t>(64, n - base), marker);
    while (bits != 0) {
      const size_t at = base + static_cast<size_t>(__builtin_ctzll(bits));
      bits &= bits - 1;
      if (at < next) continue;
      run_out(i, at);
      active = !active;
      i = at + 1;
      next = at + 2;
    }
  }
  run_out(i, n);
  markup.active = active;
  return w;
}

char* mark_whole(Markup& markup, const Unit& unit, std::string_view text, size_t padding_after,
                 char* w) {
  if (unit.size > Unit::small) return mark_runs(markup, unit, text, w);
    // Text that can be read far enough past its end is marked where it lies.
#if defined(QX_SHUFFLE_BLOCKS)
  if (has_shuffle && padding_after >= 64 && text.size() <= 64) {
    if (char* end = mark_short(markup, unit, text.data(), text.size(), w)) return end;
  }
#endif
  if (padding_after >= padding) {
    return mark_blocks(markup, unit, text, text.data() + text.size() + padding, w);
  }
  if (text.size() > padded_line) {
    return mark_blocks(markup, unit, text, text.data() + text.size(), w);
  }
  alignas(16) char padded[padded_line + padding];
  copy_padded(text, padded);
  return mark_blocks(markup, unit, {padded, text.size()}, padded + text.size() + padding, w);
}

// Reads "marker, spaces, sequence" from a command argument into a markup's settings,
// which makes a new markup generation.
void read_marker_and_sequence(std::string_view arg, char& marker, std::string& sequence) {
  ++markup_generation;
  size_t pos = 0;
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  if (pos >= arg.size()) {
    marker = 0;
    sequence.clear();
    return;
  }
  marker = arg[pos++];
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  sequence.assign(arg.substr(pos));
}

}  // namespace

void reset_markup() {
  ++markup_generation;
  bsbe_markup = Markup(MarkupKind::bsbe);
  bold_markup = Markup(MarkupKind::bold);
  ul_markup = Markup(MarkupKind::ul);
}

size_t apply_markup(Markup& markup, std::string& line) {
  const std::string_view result = markup_pass(markup, line);
  if (result.data() != line.data()) line.assign(result);
  return line.size();
}

std::string_view markup_pass(Markup& markup, std::string_view text, size_t padding_after) {
  const char marker = markup.marker;
  const char* data = text.data();
  const size_t n = text.size();
  const void* found = std::memchr(data, marker, n);
  if (!markup.active && found == nullptr) return text;
  const Unit& unit = unit_of(markup);
  marked = marked == &marked_buffers[0] ? &marked_buffers[1] : &marked_buffers[0];
  marked_used = 0;
  if (n <= longest_text_line / unit.size) {
    char* w = room_for(n * unit.size + Unit::slack);
    marked_used = static_cast<size_t>(mark_whole(markup, unit, text, padding_after, w) - w);
    return {marked->data(), marked_used};
  }
  size_t i = 0;
  for (;;) {
    // Up to the next marker the bytes pass unchanged outside a stretch and are all
    // decorated inside one.
    const size_t at =
        found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
    if (markup.active) {
      // Bytes are decorated only while the rest of the line, unmarked, still fits in
      // longest_text_line; the others go out as they are.
      const size_t run = at - i;
      const size_t used = marked_used + (n - i);
      const size_t room = used < longest_text_line ? longest_text_line - used : 0;
      const size_t fits = unit.size > 1 ? std::min(run, room / (unit.size - 1)) : run;
      decorate(unit, data + i, fits);
      put(data + i + fits, run - fits);
      if (fits < run) text_line_cut_short = true;
    } else {
      put(data + i, at - i);
    }
    if (at >= n) break;
    // The marker flips the stretch and goes. The byte after it is never itself a
    // marker: it starts the next run, which is decorated or passed as the new state
    // says, and the next marker is looked for after it.
    markup.active = !markup.active;
    i = at + 1;
    found = i + 1 < n ? std::memchr(data + i + 1, marker, n - i - 1) : nullptr;
  }
  return {marked->data(), marked_used};
}

size_t marked_size_bound(const Markup& markup, size_t n) {
  return n * unit_of(markup).size + Unit::slack;
}

size_t mark_line_into(Markup& markup, std::string_view text, size_t padding_after, char* out) {
  const Unit& unit = unit_of(markup);
#if defined(QX_SHUFFLE_BLOCKS)
  // The common line first, without the checks of the other ways.
  if (has_shuffle && padding_after >= 64 && text.size() <= 64 && unit.size <= Unit::small) {
    if (char* end = mark_short(markup, unit, text.data(), text.size(), out)) {
      return static_cast<size_t>(end - out);
    }
  }
#endif
  return static_cast<size_t>(mark_whole(markup, unit, text, padding_after, out) - out);
}

void bs_command(std::string_view arg) {
  read_marker_and_sequence(arg, bsbe_markup.marker, bsbe_markup.first_sequence);
}

void be_command(std::string_view arg) {
  read_marker_and_sequence(arg, bsbe_markup.marker, bsbe_markup.second_sequence);
}

void bold_command(std::string_view arg) {
  read_marker_and_sequence(arg, bold_markup.marker, bold_markup.first_sequence);
}

void ul_command(std::string_view arg) {
  read_marker_and_sequence(arg, ul_markup.marker, ul_markup.first_sequence);
}
