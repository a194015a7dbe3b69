// Text encodings at the edges. Inside, text is in the printer's code page (437 unless
// set); sources written in another encoding are converted to it as they are read, and output may be
// converted from it for the reader (a terminal, or an encoding asked for). Conversions go through
// the C library's iconv.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// "cp437" (also "437", "ibm437", "cp-437", any case): code page 437, never converted.
bool encoding_is_cp437(std::string_view name);
// "auto": each file decided by its bytes (see TextScan).
bool encoding_is_auto(std::string_view name);
// A name a source may be written in: auto, cp437, or one iconv converts from.
bool source_encoding_known(const std::string& name);
// A name output may be converted to: cp437, or one iconv converts code page 437 to.
bool output_encoding_known(const std::string& name);

// The UTF-8 bytes of a character.
std::string utf8_of(char32_t c);

// The character a byte from 0x80 up stands for in code page 437 (through iconv); '?'
// where the host has no such code page.
char32_t cp437_upper_half(uint8_t byte);

// An encoding named by its code page number that is the printer's own ("cp850" when
// the printer's code page is 850): its bytes are read as they stand, like cp437's.
bool encoding_is_printer_page(std::string_view name);

// Looks at a file's bytes, given in pieces, to tell whether they are valid UTF-8 (an
// .include file is converted only then).
class TextScan {
 public:
  void feed(const char* data, size_t n);
  // True once the decision cannot change (a byte-order mark, an invalid byte, a NUL);
  // after a mark, what follows is still looked at for valid_text().
  bool settled() const { return bom_ || invalid_ || nul_; }
  // The decision for the bytes fed so far, taken as the whole file.
  bool utf8() const { return bom_ || (!invalid_ && !nul_ && multibyte_ && need_ == 0); }
  // Nothing but ASCII without NUL bytes so far: the bytes read the same either way.
  bool plain() const { return !bom_ && !invalid_ && !nul_ && !multibyte_ && need_ == 0; }
  // Valid UTF-8 text: no invalid or unfinished sequence and no NUL byte.
  bool valid_text() const { return !invalid_ && !nul_ && need_ == 0; }

 private:
  void scan_upper(const unsigned char* p, size_t n);
  size_t seen_ = 0;
  bool bom_ = false;
  bool invalid_ = false;
  bool nul_ = false;
  bool multibyte_ = false;
  int need_ = 0;                            // continuation bytes still to come
  unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the next continuation byte
};

// How much a report about the input weighs: a loss (a character written as '?', a byte
// that is no valid text) is counted by --strict; a note (a transliteration that keeps
// the reading, a close guess at the encoding) only by --strict=all.
enum class ReportWeight { note, loss };

// Where a converted file's reports go; by default pc_warn. The formatter counts them.
using EncodingReporter = void (*)(const std::string& text, ReportWeight weight);
void set_encoding_reporter(EncodingReporter reporter);
// Forgets which characters were reported: each is reported once per run.
void reset_encoding_reports();
// Reports a text about the input through the reporter.
void report_encoding(const std::string& text, ReportWeight weight);

// The characters of the line a converter finished last that were not written as
// themselves (a transliteration, a '?', a no-break space, a letter and its combining
// mark made one): where their bytes lie in the line and what the source wrote, in
// UTF-8. Outputs that can hold every character (Markdown, HTML, the contents file of a
// converted document) take the source's characters from here.
struct Substitution {
  uint32_t begin;  // of the bytes written for it in the line
  uint32_t end;
  std::string source;  // the character(s) as written, UTF-8
};
struct ConvertedLine {
  uint64_t number = 0;  // goes up with every line a converter finishes
  size_t length = 0;    // bytes of the line as converted, without its CR LF
  std::vector<Substitution> substitutions;
};
const ConvertedLine& last_converted_line();

// Converts the text of one file from an encoding to the printer's code page (see
// pc/code_page.h for the rule each character is written by). A character written
// otherwise than as itself is reported (once per run and character) as "not in code
// page N: FILE:LINE:COLUMN: 'c' (U+XXXX) written as 'x'": a note when the stand-in
// keeps the reading, a loss when it is '?'. A byte that is no valid sequence of the
// encoding is kept as the code page 437 character it is, reported each time as a loss:
// "not valid ENC: FILE:LINE:COLUMN: byte 0xNN kept as code page 437 'c'". A combining
// mark after a letter makes one character with it where the code page has one. A
// byte-order mark (U+FEFF) at the very start is dropped. Lines and columns count
// characters of the source, from 1.
class TextConverter {
 public:
  // Null when iconv cannot convert from `encoding`.
  static std::unique_ptr<TextConverter> create(const std::string& encoding,
                                               const std::string& file_name);
  virtual ~TextConverter() = default;

  // Converts from the start of data[0, n) up to and including the first line feed (in
  // an encoding where a line feed is the byte 0x0A; in others, as much as it can),
  // appending the code page bytes to *out. Returns the bytes used: fewer than n when a
  // line feed came first or, unless `last` says no bytes follow, when the data ends
  // inside a character.
  virtual size_t convert_line(const char* data, size_t n, bool last, std::string* out) = 0;
  // Converts all of data[0, n) (the rest of a character is kept for the next call
  // unless `last`).
  size_t convert(const char* data, size_t n, bool last, std::string* out);

  // The text given next is not the file's start (no byte-order mark is looked for
  // there): it starts on line `line`, after `column` characters of that line.
  virtual void start_at(long line, long column) = 0;
  // With quiet, nothing is reported (a look at whether a file is text at all).
  virtual void set_quiet(bool quiet) = 0;
  // Invalid sequences or NUL characters met so far: the file is no text in the encoding.
  virtual bool saw_invalid() const = 0;
  virtual bool saw_nul() const = 0;
};

// The character set of the terminal, the locale's (LC_CTYPE from the environment).
std::string terminal_encoding();

// Converts code page 437 bytes to another encoding, piece by piece. Byte 0x7F is the
// house sign it shows on the screen; a character the target lacks becomes its
// transliteration or '?'.
class Cp437Output {
 public:
  // Null when iconv cannot convert to `encoding`.
  static std::unique_ptr<Cp437Output> create(const std::string& encoding);
  virtual ~Cp437Output() = default;
  virtual void convert(const char* data, size_t n, std::string* out) = 0;
};
