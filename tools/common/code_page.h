// Text of the help and key sources is UTF-8; the files the programs read hold code page
// 437. The conversions between them go through iconv.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tool_io {

struct ConversionError {
  int line = 0;    // 1-based
  int column = 0;  // 1-based, in characters of the UTF-8 text
  std::string message;
};

// True when `text` is UTF-8; else the line and column where it stops being so.
bool check_utf8(std::string_view text, ConversionError* error);

// Converts code page 437 text to UTF-8; every byte has a character.
std::string cp437_to_utf8(std::string_view cp437);

// `text` without the byte-order mark (U+FEFF) it may start with.
std::string_view without_byte_order_mark(std::string_view text);

// A character of UTF-8 source text that was not written as itself in code page 437.
struct Substitute {
  int line = 0;       // 1-based
  int column = 0;     // 1-based, in characters of the UTF-8 text
  std::string text;   // the character, in UTF-8
  char32_t code = 0;  // and its code point
  std::string cp437;  // what was written for it
  bool lost = false;  // '?': nothing could stand for it as text there
};

// What a stand-in may not be where a piece of source text stands, besides what the
// code page rule never allows (control bytes, byte 0xFF). A stand-in that breaks one of
// these is not written; the character is written as '?', lost.
struct Place {
  // The piece starts a line: the stand-in of its first character may not begin with '.'.
  bool line_start = false;
  // Bytes the stand-in of the piece's first character may not begin with.
  std::string_view not_first;
  // Bytes no stand-in of the piece may hold.
  std::string_view not_anywhere;
  // Bytes the stand-in of the piece's last character may not end with.
  std::string_view not_last;
};

// Writes UTF-8 source text in code page 437 a character at a time, by the rule the
// formatter converts documents by (pc/code_page.h): a character the code page holds is
// its byte, a no-break space it lacks is a space, any other is its transliteration when
// that stays text at its place ('-' for an en dash, "EUR" for the euro sign), and '?'
// when it does not or when there is none. A combining mark joins the letter before it
// when the code page holds the two as one character. Remembers, once per character and
// what it became, each character written otherwise than as itself.
class SourceWriter {
 public:
  // Appends the code page 437 bytes of `piece`, UTF-8 text that starts at column
  // `column` of line `line`, to *out.
  void write(std::string_view piece, int line, int column, const Place& place, std::string* out);
  const std::vector<Substitute>& substitutes() const { return substitutes_; }
  // True when some character was written as '?'.
  bool lost() const { return lost_; }

 private:
  std::vector<Substitute> substitutes_;
  std::set<std::pair<char32_t, std::string>> noted_;
  bool lost_ = false;
};

// "'–' (U+2013) written as '-'": what became of a substitute, in UTF-8.
std::string describe(const Substitute& substitute);

// Reports each substitute on standard error: "PROGRAM: not in code page 437:
// NAME:LINE:COLUMN: '–' (U+2013) written as '-'".
void report_substitutes(const std::vector<Substitute>& substitutes, const std::string& name);

}  // namespace tool_io
