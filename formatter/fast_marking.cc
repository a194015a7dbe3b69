// The fast way of a markup pass. Three things make it fast, each worth its place in
// the rich benchmark document, where two lines in three carry a stretch:
// - A decorated byte is stored whole: the unit's pattern or-ed with the byte times a
//   word of ones in the byte's places (8 or 16 bytes, one store), or, with the byte
//   shuffle, sixteen bytes at once (a shuffle puts each byte in its places), two
//   sixteens to a 32-byte register.
// - The markers of 64 bytes are found at once, as bits, and the runs between them are
//   copied or decorated in blocks of sixteen bytes, which the room past the text's end
//   (given) and past the output's end (fast_marking_slack) allow.
// - A line of at most 64 bytes is handled as 64 bytes whatever its length, so that how
//   long its runs are decides almost no branch: only whether a stretch reaches past
//   32 bytes, which few do.
// Everything here gives the bytes apply_markup gives; the differential tests of
// text_line_test.cc hold it to that.
#include "fast_marking.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "byte_scan.h"
#include "markup.h"

MarkedUnit::MarkedUnit(bool twice, std::string_view first, std::string_view second)
    : size(1 + first.size() + (twice ? 1 + second.size() : 0)) {
  if (size > largest_fast) return;
  char pattern[largest_fast] = {};
  char places[largest_fast] = {};
  const size_t again = 1 + first.size();  // where the second copy goes
  first.copy(pattern + 1, first.size());
  places[0] = 1;
  if (twice) {
    second.copy(pattern + again + 1, second.size());
    places[again] = 1;
  }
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

namespace {

static_assert(fast_marking_slack >= 64 * MarkedUnit::largest_fast);

// Decorates n bytes one at a time, each stored whole as one word (units of up to 8
// bytes) or two.
inline char* decorate_bytes(const MarkedUnit& unit, const char* run, size_t n, char* w) {
  const size_t size = unit.size;
  const uint64_t pattern0 = unit.pattern_words[0];
  const uint64_t place0 = unit.place_words[0];
  if (size <= 8) {
    for (size_t i = 0; i < n; ++i, w += size) {
      const uint64_t word = pattern0 | static_cast<uint8_t>(run[i]) * place0;
      std::memcpy(w, &word, 8);
    }
    return w;
  }
  const uint64_t pattern1 = unit.pattern_words[1];
  const uint64_t place1 = unit.place_words[1];
  for (size_t i = 0; i < n; ++i, w += size) {
    const uint64_t byte = static_cast<uint8_t>(run[i]);
    const uint64_t words[2] = {pattern0 | byte * place0, pattern1 | byte * place1};
    std::memcpy(w, words, 16);
  }
  return w;
}

#if defined(QX_BYTE_SHUFFLE)
// Decorates sixteen bytes at a time while sixteen can be read before `readable_end`;
// returns how many bytes it decorated.
[[gnu::target("avx2")]] size_t decorate_blocks(const MarkedUnit& unit, const char* run, size_t n,
                                               const char* readable_end, char*& w) {
  size_t done = 0;
  while (done < n && readable_end - (run + done) >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(run + done));
    for (size_t j = 0; j < unit.size; ++j) {
      const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j]));
      const __m128i around = _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 16 * j),
                       _mm_or_si128(_mm_shuffle_epi8(bytes, shuffle), around));
    }
    const size_t taken = std::min<size_t>(16, n - done);
    w += taken * unit.size;
    done += taken;
  }
  return done;
}
#endif

// Decorates a run of n bytes inside a stretch.
inline char* decorate(const MarkedUnit& unit, const char* run, size_t n, const char* readable_end,
                      char* w) {
#if defined(QX_BYTE_SHUFFLE)
  if (has_byte_shuffle) {
    const size_t done = decorate_blocks(unit, run, n, readable_end, w);
    run += done;
    n -= done;
  }
#endif
  (void)readable_end;
  return decorate_bytes(unit, run, n, w);
}

// Copies a run of bytes outside a stretch, sixteen at a time.
inline char* copy_run(const char* from, size_t n, char* w) {
  for (size_t k = 0; k < n; k += 16) std::memcpy(w + k, from + k, 16);
  return w + n;
}

// The markers among the 64 bytes at p, as bits: bit k set when p[k] is the marker.
inline uint64_t marker_bits(const char* p, char marker) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(marker);
  for (size_t k = 0; k < 64; k += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)))} << k;
  }
#else
  for (size_t k = 0; k < 64; ++k) bits |= uint64_t{p[k] == marker} << k;
#endif
  return bits;
}

// The markers of the line, 64 bytes at a time, and the runs between them copied or
// decorated in blocks. Not inlined, so that the short lines' way into mark_fast stays
// light.
[[gnu::noinline]] char* mark_blocks(Markup& markup, std::string_view text, char* w) {
  const MarkedUnit& unit = markup.unit();
  const char* p = text.data();
  const size_t n = text.size();
  const char* readable_end = p + n + fast_marking_reads_past_end;
  bool active = markup.active;
  const auto run_out = [&](size_t from, size_t to) {
    w = active ? decorate(unit, p + from, to - from, readable_end, w)
               : copy_run(p + from, to - from, w);
  };
  size_t i = 0;     // the start of the run not yet written
  size_t next = 0;  // where a marker may be: the byte after a marker is text
  for (size_t base = 0; base < n; base += 64) {
    uint64_t bits = marker_bits(p + base, markup.marker());
    if (n - base < 64) bits &= (uint64_t{1} << (n - base)) - 1;
    for (; bits != 0; bits &= bits - 1) {
      const size_t at = base + static_cast<size_t>(__builtin_ctzll(bits));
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

#if defined(QX_BYTE_SHUFFLE)
// A line of at most 64 bytes with no two markers in a row: every run is copied as 64
// bytes, or decorated as 32 or 64. Null, with nothing changed, for a line with two
// markers in a row (the second is text), which is left to mark_blocks. `Size`
// is the unit's size when it is one of the usual ones (then its shuffles stay in
// registers), 0 otherwise. The 64 bytes are looked at as two halves of 32, each half
// of a register holding sixteen bytes that the unit's shuffles, put in both halves,
// decorate as above; the second half only when the run reaches it.
template <size_t Size>
[[gnu::target("avx2")]] char* mark_short_sized(Markup& markup, const char* p, size_t n, char* w) {
  const MarkedUnit& unit = markup.unit();
  const __m256i marker = _mm256_set1_epi8(markup.marker());
  uint64_t bits = 0;
  for (size_t k = 0; k < 64; k += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    bits |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, marker)))}
            << k;
  }
  if (n < 64) bits &= (uint64_t{1} << n) - 1;
  if ((bits & (bits << 1)) != 0) return nullptr;
  const size_t size = Size != 0 ? Size : unit.size;
  __m256i shuffles[Size != 0 ? Size : 1];
  __m256i around[Size != 0 ? Size : 1];
  for (size_t j = 0; j < Size; ++j) {
    shuffles[j] = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j])));
    around[j] = _mm256_broadcastsi128_si256(
        _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j])));
  }
  bool active = markup.active;
  size_t i = 0;  // the start of the run
  for (;;) {
    const size_t at = bits != 0 ? static_cast<size_t>(__builtin_ctzll(bits)) : n;
    const char* run = p + i;
    if (active) {
      for (size_t b = 0; b < 64; b += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + b));
        for (size_t j = 0; j < size; ++j) {
          const __m256i shuffle =
              Size != 0 ? shuffles[j]
                        : _mm256_broadcastsi128_si256(
                              _mm_load_si128(reinterpret_cast<const __m128i*>(unit.shuffles[j])));
          const __m256i sequence =
              Size != 0 ? around[j]
                        : _mm256_broadcastsi128_si256(
                              _mm_load_si128(reinterpret_cast<const __m128i*>(unit.sequences[j])));
          const __m256i block = _mm256_or_si256(_mm256_shuffle_epi8(x, shuffle), sequence);
          // Block j of the first sixteen bytes, and of the next sixteen.
          _mm_storeu_si128(reinterpret_cast<__m128i*>(w + b * size + 16 * j),
                           _mm256_castsi256_si128(block));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(w + (b + 16) * size + 16 * j),
                           _mm256_extracti128_si256(block, 1));
        }
        if (at - i <= b + 32) break;
      }
      w += (at - i) * size;
    } else {
      w = copy_run(run, 64, w) - 64 + (at - i);
    }
    if (bits == 0) break;
    active = !active;
    i = at + 1;
    bits &= bits - 1;
  }
  markup.active = active;
  return w;
}

char* mark_short(Markup& markup, const char* p, size_t n, char* w) {
  switch (markup.unit().size) {
    case 2:
      return mark_short_sized<2>(markup, p, n, w);
    case 3:
      return mark_short_sized<3>(markup, p, n, w);
    case 4:
      return mark_short_sized<4>(markup, p, n, w);
    default:
      return mark_short_sized<0>(markup, p, n, w);
  }
}
#endif

}  // namespace

size_t mark_fast(Markup& markup, std::string_view text, char* out) {
#if defined(QX_BYTE_SHUFFLE)
  if (has_byte_shuffle && text.size() <= 64) {
    if (char* end = mark_short(markup, text.data(), text.size(), out)) {
      return static_cast<size_t>(end - out);
    }
  }
#endif
  return static_cast<size_t>(mark_blocks(markup, text, out) - out);
}
