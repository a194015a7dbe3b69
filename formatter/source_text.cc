/*
 * Maps pieces of the current source line back to the characters that code-page conversion
 * substituted in it. note_line_read must run for each line before pieces of it are walked. A piece
 * is recognised only by its address lying inside current_line. Marked text stores each substituted
 * character as source_mark, a length byte and up to longest_marked UTF-8 bytes, which
 * marked_character validates when reading back.
 */
#include "source_text.h"

#include <algorithm>

#include "pc/code_page.h"

namespace {

std::string_view current_line;
const ConvertedLine* current_conversion = nullptr;  // null: nothing substituted

// Appends each byte of piece, and each substituted character once, through the two.
template <typename Byte, typename Character>
void walk(std::string_view piece, Byte byte, Character character) {
  // Pieces that are copies rather than views into current_line give npos and pass byte for byte.
  const size_t at = offset_in_line(piece);
  if (at == std::string_view::npos || current_conversion == nullptr) {
    for (char c : piece) byte(c);
    return;
  }
  for (size_t k = 0; k < piece.size();) {
    const Substitution* substitution = substitution_at(at + k);
    if (substitution == nullptr) {
      byte(piece[k++]);
      continue;
    }
    character(substitution->source);
    // Jumps past the whole substitution so its character is written once, and the max guarantees
    // progress. For example, a piece at 10 inside a substitution spanning [9,12) gives k = max(1,
    // 2) = 2.
    k = std::max(k + 1, substitution->end - at);
  }
}

}  // namespace

void note_line_read(std::string_view line, uint64_t converted_before) {
  current_line = line;
  const ConvertedLine& converted = last_converted_line();
  // The conversion applies only to the line converted right after the count taken before reading,
  // with the same length and some substitutions.
  current_conversion = converted.number == converted_before + 1 &&
                               converted.length == line.size() && !converted.substitutions.empty()
                           ? &converted
                           : nullptr;
}

bool line_has_substitutions() { return current_conversion != nullptr; }

const Substitution* substitution_at(size_t at) {
  if (current_conversion == nullptr) return nullptr;
  const auto& all = current_conversion->substitutions;
  // Finds the first substitution ending after at, assuming they are sorted by position. With [3,5)
  // and [8,10): at 4 hits the first, while at 6 finds [8,10), whose begin is past 6, so null.
  auto found = std::upper_bound(all.begin(), all.end(), at,
                                [](size_t value, const Substitution& s) { return value < s.end; });
  return found != all.end() && found->begin <= at ? &*found : nullptr;
}

size_t offset_in_line(std::string_view piece) {
  const char* begin = current_line.data();
  if (begin == nullptr || piece.data() < begin ||
      piece.data() + piece.size() > begin + current_line.size()) {
    return std::string_view::npos;
  }
  return static_cast<size_t>(piece.data() - begin);
}

void append_mark(std::string_view source, std::string* out) {
  // Longer sources are cut to longest_marked bytes.
  const size_t n = std::min<size_t>(source.size(), longest_marked);
  out->push_back(source_mark);
  out->push_back(static_cast<char>(n));
  out->append(source.substr(0, n));
}

void append_marked_source(std::string_view piece, std::string* out) {
  walk(
      piece, [out](char c) { out->push_back(c); },
      [out](const std::string& source) { append_mark(source, out); });
}

void append_source_utf8(std::string_view piece, std::string* out) {
  CodePage& page = printer_code_page();
  walk(
      piece, [out, &page](char c) { out->append(utf8_of(page.unicode(static_cast<uint8_t>(c)))); },
      [out](const std::string& source) { out->append(source); });
}

void append_marked_as_utf8(std::string_view marked, std::string* out) {
  CodePage& page = printer_code_page();
  for (size_t k = 0; k < marked.size(); ++k) {
    if (marked[k] != source_mark) {
      out->append(utf8_of(page.unicode(static_cast<uint8_t>(marked[k]))));
      continue;
    }
    std::string_view source;
    // An invalid mark drops only the source_mark byte, and the bytes after it are then read as
    // code-page bytes.
    if (const size_t n = marked_character(marked, k, &source); n > 0) {
      // One less, because the loop's ++k adds the last byte.
      k += n - 1;
      out->append(source);
    }
  }
}

size_t marked_character(std::string_view text, size_t at, std::string_view* source) {
  *source = {};
  if (text[at] != source_mark || at + 1 >= text.size()) return 0;
  const size_t n = static_cast<uint8_t>(text[at + 1]);
  if (n == 0 || n > longest_marked || n > text.size() - at - 2) return 0;
  // Whole UTF-8 sequences, one beyond ASCII at least.
  const std::string_view utf8 = text.substr(at + 2, n);
  bool beyond_ascii = false;
  for (size_t k = 0; k < n;) {
    const auto lead = static_cast<uint8_t>(utf8[k]);
    // Leads from 0x80 to 0xC1 are continuation bytes or overlong starts and get length 0.
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC2 ? 2
                                         : 0;
    if (length == 0 || length > n - k || lead > 0xF4) return 0;
    for (size_t j = 1; j < length; ++j) {
      if ((static_cast<uint8_t>(utf8[k + j]) & 0xC0) != 0x80) return 0;
    }
    beyond_ascii = beyond_ascii || length > 1;
    k += length;
  }
  // A mark whose bytes are all ASCII is not accepted.
  if (!beyond_ascii) return 0;
  *source = utf8;
  return n + 2;
}
