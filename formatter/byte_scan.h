// Looking for rare bytes in a line, sixteen bytes at a time where the processor can.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The byte shuffle classes and rearranges sixteen bytes at a time. The functions that
// use it are built for the 32-byte registers of most x86-64 processors of the last
// decade (AVX2), whose three-operand instructions need no copies of their tables;
// whether this processor has them is looked up once, here.
#if defined(__x86_64__) && defined(__GNUC__)
#define QX_BYTE_SHUFFLE 1
#include <immintrin.h>
inline const bool has_byte_shuffle = __builtin_cpu_supports("avx2");
#endif

// Up to eight bytes looked for at once, as classes of the two halves of a byte: bit k
// of low[b & 15] and of high[b >> 4] are both set exactly when b is the k-th byte
// looked for. With the byte shuffle, sixteen bytes are classed by two table look-ups.
struct ByteClasses {
  alignas(16) uint8_t low[16] = {};
  alignas(16) uint8_t high[16] = {};

  ByteClasses() = default;
  template <size_t N>
  explicit ByteClasses(const char (&wanted)[N]) {
    static_assert(N <= 8);
    for (size_t k = 0; k < N; ++k) {
      const auto b = static_cast<uint8_t>(wanted[k]);
      low[b & 15] |= static_cast<uint8_t>(1u << k);
      high[b >> 4] |= static_cast<uint8_t>(1u << k);
    }
  }

  // The bits of the bytes looked for that b is.
  unsigned of(uint8_t b) const { return low[b & 15] & high[b >> 4]; }
};

#if defined(QX_BYTE_SHUFFLE)
// The classes of each of sixteen bytes, from the tables of their halves.
[[gnu::target("avx2")]] inline __m128i classes_of_block(__m128i bytes, __m128i low, __m128i high) {
  const __m128i nibble = _mm_set1_epi8(15);
  const __m128i lows = _mm_shuffle_epi8(low, _mm_and_si128(bytes, nibble));
  const __m128i highs = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
  return _mm_and_si128(lows, highs);
}

// The classes of sixteen bytes or-ed together.
[[gnu::target("avx2")]] inline unsigned or_of_classes(__m128i classes) {
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 8));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 4));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 2));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(classes)) & 0xFF;
}
#endif

// True when the text holds any of the bytes a, b and c.
inline bool holds_any_of(std::string_view text, char a, char b, char c) {
  const char* p = text.data();
  const size_t n = text.size();
#if defined(__SSE2__)
  if (n >= 16) {
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    // The last sixteen bytes are looked at from the end, overlapping the step before.
    for (size_t i = 0;; i += 16) {
      if (i + 16 > n) i = n - 16;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const __m128i found = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)),
                                         _mm_cmpeq_epi8(x, vc));
      if (_mm_movemask_epi8(found) != 0) return true;
      if (i + 16 >= n) return false;
    }
  }
#endif
  for (size_t i = 0; i < n; ++i) {
    if (p[i] == a || p[i] == b || p[i] == c) return true;
  }
  return false;
}

// Where the first of the bytes a and b stands in the text from `from` on; the text's
// size when neither does.
inline size_t first_of_either(std::string_view text, size_t from, char a, char b) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = from;
#if defined(__SSE2__)
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)));
    if (found != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found)));
  }
#endif
  while (i < n && p[i] != a && p[i] != b) ++i;
  return i;
}

// Which of the bytes `wanted` (at most 8) the text holds: bit k is set when it holds
// wanted[k]. One pass over the text for all of them.
template <size_t N>
inline unsigned bytes_held(std::string_view text, const char (&wanted)[N]) {
  static_assert(N <= 8);
  const char* p = text.data();
  const size_t n = text.size();
  unsigned held = 0;
#if defined(__SSE2__)
  if (n >= 16) {
    // Every loop over the wanted bytes is unrolled, so that the vectors stay in
    // registers.
    __m128i want[N];
    __m128i seen[N];
#pragma GCC unroll 8
    for (size_t k = 0; k < N; ++k) {
      want[k] = _mm_set1_epi8(wanted[k]);
      seen[k] = _mm_setzero_si128();
    }
    // The last sixteen bytes are looked at from the end, overlapping the step before.
    for (size_t i = 0;; i += 16) {
      if (i + 16 > n) i = n - 16;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
#pragma GCC unroll 8
      for (size_t k = 0; k < N; ++k) seen[k] = _mm_or_si128(seen[k], _mm_cmpeq_epi8(x, want[k]));
      if (i + 16 >= n) break;
    }
#pragma GCC unroll 8
    for (size_t k = 0; k < N; ++k) {
      held |= unsigned{_mm_movemask_epi8(seen[k]) != 0} << k;
    }
    return held;
  }
#endif
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < N; ++k) {
      if (p[i] == wanted[k]) held |= 1u << k;
    }
  }
  return held;
}

#if defined(QX_BYTE_SHUFFLE)
// bytes_held for the bytes `classes` were made for, with the byte shuffle of processors
// that have one: each sixteen bytes are classed by two table look-ups, thirty-two at a
// time while the text has them.
[[gnu::target("avx2")]] inline unsigned classes_held(std::string_view text,
                                                     const ByteClasses& classes) {
  const char* p = text.data();
  const size_t n = text.size();
  if (n < 16) {
    unsigned held = 0;
    for (size_t i = 0; i < n; ++i) {
      const auto b = static_cast<uint8_t>(p[i]);
      held |= classes.of(b);
    }
    return held;
  }
  const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(classes.low));
  const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(classes.high));
  __m128i seen = _mm_setzero_si128();
  size_t i = 0;
  if (n >= 32) {
    const __m256i low2 = _mm256_broadcastsi128_si256(low);
    const __m256i high2 = _mm256_broadcastsi128_si256(high);
    const __m256i nibble = _mm256_set1_epi8(15);
    __m256i seen2 = _mm256_setzero_si256();
    for (; i + 32 <= n; i += 32) {
      const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
      const __m256i lows = _mm256_shuffle_epi8(low2, _mm256_and_si256(x, nibble));
      const __m256i highs =
          _mm256_shuffle_epi8(high2, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
      seen2 = _mm256_or_si256(seen2, _mm256_and_si256(lows, highs));
    }
    seen = _mm_or_si128(_mm256_castsi256_si128(seen2), _mm256_extracti128_si256(seen2, 1));
  }
  // The last bytes sixteen at a time, the last sixteen looked at from the end,
  // overlapping the step before.
  while (i < n) {
    if (i + 16 > n) i = n - 16;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    seen = _mm_or_si128(seen, classes_of_block(x, low, high));
    i += 16;
  }
  return or_of_classes(seen);
}

// The same for a text of at most 64 bytes that can be read 64 bytes past its end: two
// blocks of 32 are always classed, the bytes past the end masked off, so that the
// text's length decides no branch.
[[gnu::target("avx2")]] inline unsigned short_classes_held(std::string_view text,
                                                           const ByteClasses& classes) {
  // 64 bytes kept, then 64 dropped: read from 64 - n on, the first n bytes are kept.
  alignas(64) static constexpr uint8_t kept[128] = {
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff,
      0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};
  const char* p = text.data();
  const uint8_t* mask = kept + 64 - std::min<size_t>(text.size(), 64);
  // The tables in both halves of the register: the shuffle looks up within each half.
  const __m256i low =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(classes.low)));
  const __m256i high =
      _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(classes.high)));
  const __m256i nibble = _mm256_set1_epi8(15);
  __m256i seen = _mm256_setzero_si256();
  for (size_t k = 0; k < 64; k += 32) {
    const __m256i kept_here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + k));
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    const __m256i lows = _mm256_shuffle_epi8(low, _mm256_and_si256(x, nibble));
    const __m256i highs =
        _mm256_shuffle_epi8(high, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    seen = _mm256_or_si256(seen, _mm256_and_si256(kept_here, _mm256_and_si256(lows, highs)));
  }
  return or_of_classes(
      _mm_or_si128(_mm256_castsi256_si128(seen), _mm256_extracti128_si256(seen, 1)));
}

#endif
