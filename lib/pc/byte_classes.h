// Up to eight bytes looked for at once, as classes of the two halves of a byte. With
// the byte shuffle of most processors, sixteen bytes are classed by two table look-ups.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#define QX_BYTE_SHUFFLE 1
// Whether this processor has the byte shuffle (looked up once).
inline const bool has_byte_shuffle = __builtin_cpu_supports("ssse3");
#endif

// Bit k of low[b & 15] and of high[b >> 4] are both set exactly when b is the k-th
// byte looked for.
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
#include <tmmintrin.h>

// The classes of each of sixteen bytes, from the tables of their halves.
[[gnu::target("ssse3")]] inline __m128i classes_of_block(__m128i bytes, __m128i low, __m128i high) {
  const __m128i nibble = _mm_set1_epi8(15);
  const __m128i lows = _mm_shuffle_epi8(low, _mm_and_si128(bytes, nibble));
  const __m128i highs = _mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble));
  return _mm_and_si128(lows, highs);
}

// The classes of sixteen bytes or-ed together.
[[gnu::target("ssse3")]] inline unsigned or_of_classes(__m128i classes) {
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 8));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 4));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 2));
  classes = _mm_or_si128(classes, _mm_srli_si128(classes, 1));
  return static_cast<unsigned>(_mm_cvtsi128_si32(classes)) & 0xFF;
}
#endif
