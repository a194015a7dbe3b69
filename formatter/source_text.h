// The line being handled as its source wrote it. A document converted into the
// printer's code page may have characters written otherwise than as themselves (a
// transliteration, a '?', a no-break space as a space); outputs that can hold every
// character (Markdown and HTML, the contents file of a converted document) take those
// characters from here, as the source wrote them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/encoding.h"

// In recorded text, a character as the source wrote it: this byte, the length of its
// UTF-8 (one byte, 1 to 31: a control character, which no step takes for text), then
// its UTF-8. The mark is never text of a line (a line ends at its first NUL).
constexpr char source_mark = '\0';
constexpr size_t longest_marked = 31;
// The length of the marked character at text[at] (source_mark, length, UTF-8), and its
// UTF-8 in *source; 0 when no well-formed mark stands there.
size_t marked_character(std::string_view text, size_t at, std::string_view* source);
// The bytes of the character at text[at]: a marked character's, or 1.
inline size_t character_length(std::string_view text, size_t at) {
  if (text[at] != source_mark) return 1;
  std::string_view ignored;
  return std::max<size_t>(1, marked_character(text, at, &ignored));
}

// Called with each line read, and the number of the last line a converter finished
// before it was read: the conversion's substitutions belong to the line when reading
// it made the converter finish one line, of the same length.
void note_line_read(std::string_view line, uint64_t converted_before);
// The line being handled has characters written otherwise than as themselves.
bool line_has_substitutions();
// The substitution whose bytes include byte `at` of the line being handled, or null.
const Substitution* substitution_at(size_t at);
// Where `piece` starts in the line being handled; npos when it is no part of it.
size_t offset_in_line(std::string_view piece);

// Appends the mark of a character the source wrote as `source` (UTF-8) to *out.
void append_mark(std::string_view source, std::string* out);
// Appends `piece` to *out, each substituted character of it (when it is part of the
// line being handled) as source_mark and the character's UTF-8.
void append_marked_source(std::string_view piece, std::string* out);
// Appends `piece` to *out in UTF-8: the bytes of the printer's code page as their
// characters, each substituted character as the source wrote it.
void append_source_utf8(std::string_view piece, std::string* out);
// Appends text marked by append_marked_source (or plain code page bytes) in UTF-8.
void append_marked_as_utf8(std::string_view marked, std::string* out);
