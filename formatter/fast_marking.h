// The fast way of a markup pass: the same bytes as apply_markup, written straight into
// room the caller gives (the output buffer), for lines read where they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class Markup;

// What one byte of a marked stretch becomes, kept ready to be stored whole: the byte
// and the sequences around it, as a pattern with zeros where the byte goes. Made again
// by Markup whenever its settings change.
struct MarkedUnit {
  MarkedUnit() = default;
  MarkedUnit(bool twice, std::string_view first, std::string_view second);

  // The largest unit the fast way stores whole; larger ones take the plain pass.
  static constexpr size_t largest_fast = 16;

  size_t size = 1;  // bytes a decorated byte becomes
  // For units of at most 16 bytes: the pattern, and 1 in the places of the byte (the
  // byte times these words puts it in each), as two 8-byte words.
  uint64_t pattern_words[2] = {};
  uint64_t place_words[2] = {};
  // For sixteen bytes at a time with the byte shuffle: block j of the output is
  // shuffle j applied to the sixteen bytes, or-ed with sequence block j.
  alignas(16) uint8_t shuffles[largest_fast][16] = {};
  alignas(16) uint8_t sequences[largest_fast][16] = {};
};

// Bytes the fast way may store past the end of what it writes.
constexpr size_t fast_marking_slack = 64 * MarkedUnit::largest_fast;
// Bytes it reads past the end of the text.
constexpr size_t fast_marking_reads_past_end = 64;

// Marks the line by the rule of apply_markup into `out`, which has room for
// text.size() * unit.size + fast_marking_slack bytes; returns the length written.
// For a markup whose unit is at most MarkedUnit::largest_fast bytes, a line whose
// fast_marking_reads_past_end bytes after it can be read, and that is not cut short.
size_t mark_fast(Markup& markup, std::string_view text, char* out);
