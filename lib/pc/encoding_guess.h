// How "auto" reads a file: decided once, on the first block of it that holds a byte
// beyond ASCII (everything before that block reads the same in every encoding it
// chooses among).
//
// 1. A byte-order mark at the file's start decides: UTF-8, UTF-32 LE or BE, UTF-16 LE
//    or BE.
// 2. A block with at least one valid multi-byte UTF-8 sequence and no more than half
//    as many stray bytes (bytes that begin or continue no valid sequence) is UTF-8.
// 3. A block holding a byte Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90,
//    0x9D) is code page 437.
// 4. Otherwise the block is read both as Windows-1252 and as code page 437, and the
//    reading under which more of its non-ASCII characters are plausible wins; a tie goes
//    to code page 437. A character is plausible when it is
//    - a Latin letter in a word that holds an ASCII letter or a small letter beyond
//      ASCII too, unless it is a capital after a small letter or a small letter before
//      a capital; one of the one-letter words à á é è ó standing alone;
//    - a quotation mark or dash at a word's edge (next to a space, a line's end or
//      punctuation; a low quotation mark only before a word), an apostrophe between
//      letters, a dash between two words;
//    - box drawing or a block next to a space, a line's end or other drawing;
//    - a bullet before a space; a sign of measure or money near a digit; a Greek
//      letter or mathematical sign that touches no letter;
//    - in code page 437 only, byte 255 before a byte from 0 to 49: a font escape.
//    Greek letters, symbols and drawing inside Latin words are not.
//    When the loser's count is more than half the winner's, or the two are equal, the
//    choice is close, and the reader says which it took.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct EncodingGuess {
  std::string encoding;  // an iconv name: "UTF-8", "UTF-16LE", "WINDOWS-1252", "CP437"
  size_t mark = 0;       // bytes of a byte-order mark at the block's start
  bool close = false;    // Windows-1252 and code page 437 scored close
  int windows_1252 = 0;  // plausible characters under each reading
  int code_page_437 = 0;
};

// `block`: the first block holding non-ASCII bytes; `at_start`: it is the file's start.
EncodingGuess guess_encoding(std::string_view block, bool at_start);

// The line a close choice is reported with, for the file `name`.
std::string close_guess_note(const EncodingGuess& guess, const std::string& name);
