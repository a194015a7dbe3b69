// Text encodings at the edges, through the C library's iconv.
#include "pc/encoding.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pc/code_page.h"
#include "pc/machine.h"

namespace {

// The value iconv_open returns when it cannot open a conversion, the all-ones iconv_t; every
// descriptor is checked against it.
const iconv_t no_iconv = reinterpret_cast<iconv_t>(-1);

// Compares names with ASCII letters folded to lower case and every other byte compared as it
// stands, so "UTF-8" equals "utf-8" but not "utf8"; different lengths never match.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Only "utf-8" and "utf8", in any case, count as UTF-8 here; other spellings go through iconv.
bool encoding_is_utf8(std::string_view name) {
  return same_name(name, "utf-8") || same_name(name, "utf8");
}

// True when iconv can convert between the two.
bool iconv_knows(const std::string& to, const std::string& from) {
  // Opens a descriptor only to learn whether iconv has the pair, then closes it at once.
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == no_iconv) return false;
  iconv_close(cd);
  return true;
}

CodePage& cp437_table() { return *CodePage::find(437); }

std::string page_as_utf8(std::string_view bytes, const CodePage& page) {
  std::string s;
  for (char b : bytes) s += utf8_of(page.unicode(static_cast<uint8_t>(b)));
  return s;
}

// The default reporter, which drops the weight.
void warn(const std::string& text, ReportWeight) { pc_warn(text.c_str()); }

// Shared by every converter: finish_line swaps each finished line into g_last_line, so line
// numbers keep rising across converters and files.
EncodingReporter g_reporter = warn;
ConvertedLine g_last_line;
// The characters reported, each with how it was written: one written as a stand-in
// in one place and lost in another is reported (and counted) for both.
std::set<std::pair<char32_t, Written>> g_reported_characters;

// Marks that combine with the character before them.
bool is_combining_mark(char32_t c) {
  // The five Unicode blocks of combining marks, among them U+0300 to U+036F.
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

// Converts with iconv from the source encoding to UTF-32LE, reads each 4-byte unit as a character
// and hands it to put. put writes it in the printer's code page and keeps line, column, the line's
// substitutions and the last base character for a combining mark. Bytes iconv rejects go to
// invalid_byte.
class IconvConverter : public TextConverter {
 public:
  IconvConverter(iconv_t cd, std::string encoding, std::string file_name)
      : cd_(cd), encoding_(std::move(encoding)), file_(std::move(file_name)) {
    line_feed_is_byte_ = line_feed_is_byte(encoding_);
  }
  ~IconvConverter() override { iconv_close(cd_); }

  // In byte-line-feed encodings the input is cut after the first '\n', so one iconv pass never
  // crosses a line's end.
  size_t convert_line(const char* data, size_t n, bool last, std::string* out) override {
    size_t limit = n;
    bool line_end = false;
    if (line_feed_is_byte_) {
      if (const void* lf = std::memchr(data, '\n', n)) {
        limit = static_cast<size_t>(static_cast<const char*>(lf) - data) + 1;
        line_end = true;
      }
    }
    size_t used = 0;
    // Where a line feed is no byte of its own (UTF-16, UTF-32), characters are
    // converted one at a time, so that the line ends at its line feed here too.
    const size_t wide_room = line_feed_is_byte_ ? 4096 : 4;
    while (used < limit) {
      char* in = const_cast<char*>(data + used);
      size_t in_left = limit - used;
      char wide[4096];
      char* wide_end = wide;
      size_t wide_left = wide_room;
      // Characters converted before an error are already in wide and counted off in_left, so they
      // are put before the error is handled.
      const size_t done = iconv(cd_, &in, &in_left, &wide_end, &wide_left);
      const int error = done == static_cast<size_t>(-1) ? errno : 0;
      const auto* w = reinterpret_cast<const unsigned char*>(wide);
      bool line_fed = false;
      for (; w + 4 <= reinterpret_cast<const unsigned char*>(wide_end); w += 4) {
        // Little-endian: the bytes 41 00 00 00 give 'A'.
        const auto c = static_cast<char32_t>(w[0] | w[1] << 8 | w[2] << 16 |
                                             static_cast<uint32_t>(w[3]) << 24);
        put(c, out);
        // Only the buffer's last character matters here; in the one-character case it is the only
        // one.
        line_fed = c == '\n';
      }
      // The bytes iconv consumed, counted from the start of data.
      used = limit - in_left;
      if (line_fed && !line_feed_is_byte_) return used;
      // E2BIG means the buffer filled; the loop takes the rest with a fresh buffer.
      if (error == 0 || error == E2BIG) continue;
      // The data ends inside a character that more data may finish.
      if (error == EINVAL && !last && !line_end) return used;
      // No valid sequence here: the byte is kept as the code page 437 byte it is.
      invalid_byte(static_cast<uint8_t>(data[used]), out);
      ++used;
      // Resets iconv's shift state after the skipped byte, so the next sequence is read from the
      // initial state.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    // The text's last line, without a line feed after it.
    if (last && used == n && line_bytes_ > 0) finish_line();
    return used;
  }

  // Clearing at_start_ keeps a U+FEFF at this point from being dropped as a byte-order mark.
  void start_at(long line, long column) override {
    line_ = line;
    column_ = column;
    at_start_ = false;
  }
  void set_quiet(bool quiet) override { quiet_ = quiet; }
  bool saw_invalid() const override { return invalid_; }
  bool saw_nul() const override { return nul_; }

 private:
  // A line feed is the byte 0x0A and ASCII letters are themselves: lines can be found
  // before the conversion, so each is converted as it is read.
  static bool line_feed_is_byte(const std::string& encoding) {
    // The test converts "\nA" from UTF-32LE and requires exactly the two bytes 0x0A 0x41; UTF-16
    // gives four bytes and fails. An encoding iconv cannot target falls back to one character at a
    // time.
    iconv_t cd = iconv_open(encoding.c_str(), "UTF-32LE");
    if (cd == no_iconv) return false;
    char in[8] = {'\n', 0, 0, 0, 'A', 0, 0, 0};
    char out[16];
    char* in_p = in;
    size_t in_left = sizeof in;
    char* out_p = out;
    size_t out_left = sizeof out;
    const bool ok = iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<size_t>(-1) &&
                    out_p - out == 2 && out[0] == '\n' && out[1] == 'A';
    iconv_close(cd);
    return ok;
  }

  // The '\n' goes to out but not into line_bytes_, so a line's substitution offsets and length
  // never include it.
  void put(char32_t c, std::string* out) {
    if (at_start_) {
      at_start_ = false;
      if (c == 0xFEFF) return;  // a byte-order mark
    }
    if (c == '\n') {
      out->push_back('\n');
      ++line_;
      column_ = 0;
      base_ = 0;
      finish_line();
      return;
    }
    ++column_;
    // ASCII is copied unchanged; remember_base then takes the single byte just pushed as the base.
    if (c < 0x80) {
      if (c == 0) nul_ = true;
      out->push_back(static_cast<char>(c));
      remember_base(c, out);
      ++line_bytes_;
      // Remembered so finish_line can leave a CR just before the LF out of the line's length.
      last_was_cr_ = c == '\r';
      return;
    }
    last_was_cr_ = false;
    CodePage& page = printer_code_page();
    // A mark joins only a base whose bytes are the last thing written to this same string; base_
    // is 0 after a line feed or an invalid byte, so nothing joins there.
    if (is_combining_mark(c) && base_ != 0 && out == base_out_ && out->size() == base_end_) {
      const char32_t composed = composed_character(base_, c);
      // For example 'e' and U+0301 become one character when composed_character returns a composed
      // form and the page has a byte for it.
      if (composed != 0 && page.byte_of(composed) >= 0) {
        // The letter and its mark are one character, written as the code page's; the
        // source keeps both.
        const size_t line_begin = line_bytes_ - (base_end_ - base_begin_);
        std::string source = utf8_of(base_);
        // When the base was itself a substitution, its source already holds what the source wrote,
        // so that source is extended and the old entry replaced.
        if (!current_.substitutions.empty() && current_.substitutions.back().begin == line_begin) {
          source = current_.substitutions.back().source;
          current_.substitutions.pop_back();
        }
        source += utf8_of(c);
        // The base's bytes are removed and the composed character written in their place, with the
        // line count rewound to match.
        out->resize(base_begin_);
        line_bytes_ = line_begin;
        put_written(composed, page, out);
        // Any entry put_written made is dropped, so the one pushed next, whose source holds both
        // the base and the mark, is the only one for these bytes.
        if (!current_.substitutions.empty() && current_.substitutions.back().begin == line_begin) {
          current_.substitutions.pop_back();
        }
        current_.substitutions.push_back(Substitution{static_cast<uint32_t>(line_begin),
                                                      static_cast<uint32_t>(line_bytes_),
                                                      std::move(source)});
        return;
      }
    }
    put_written(c, page, out);
  }

  // The line's bytes and substitutions made known: a line feed ended it, or the text.
  void finish_line() {
    // For "ab\r\n" line_bytes_ is 3 and the length 2. The swap hands the finished line to
    // g_last_line and reuses the old one's storage.
    current_.length = line_bytes_ - (last_was_cr_ ? 1 : 0);
    current_.number = g_last_line.number + 1;
    std::swap(g_last_line, current_);
    current_.substitutions.clear();
    line_bytes_ = 0;
    last_was_cr_ = false;
  }

  // c by the rule for converted characters, reported when not written as itself.
  void put_written(char32_t c, CodePage& page, std::string* out) {
    const size_t begin = out->size();
    // The first character of its line, so its stand-in may not begin a command line.
    const Written written = write_character(c, page, column_ == 1, out);
    remember_base(c, out, begin);
    const size_t line_begin = line_bytes_;
    line_bytes_ += out->size() - begin;
    if (written != Written::as_written || c != page.unicode(static_cast<uint8_t>((*out)[begin]))) {
      current_.substitutions.push_back(Substitution{
          static_cast<uint32_t>(line_begin), static_cast<uint32_t>(line_bytes_), utf8_of(c)});
    }
    // Each pair of character and how it was written is reported once, until
    // reset_encoding_reports; quiet converters report nothing and record nothing.
    if (written == Written::as_written || quiet_ ||
        !g_reported_characters.emplace(c, written).second) {
      return;
    }
    char code[16];
    // Four hex digits at least, as in "U+00E9"; the 16 bytes hold any char32_t value.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    g_reporter("not in code page " + std::to_string(page.number()) + ": " + where() + ": '" +
                   utf8_of(c) + "' (" + code + ") written as '" +
                   page_as_utf8(std::string_view(*out).substr(begin), page) + "'",
               written == Written::lost ? ReportWeight::loss : ReportWeight::note);
  }

  // The character just written, which a combining mark may join.
  void remember_base(char32_t c, std::string* out, size_t begin = static_cast<size_t>(-1)) {
    // Without begin, the base is the single byte just pushed, ending at out's size.
    base_ = c;
    base_out_ = out;
    base_end_ = out->size();
    base_begin_ = begin == static_cast<size_t>(-1) ? base_end_ - 1 : begin;
  }

  // The byte is read as its code page 437 character. It is copied when the printer page is 437 or
  // the byte is ASCII, and otherwise written by the page's rule. Unlike unwritable characters, it
  // is reported at every occurrence.
  void invalid_byte(uint8_t byte, std::string* out) {
    at_start_ = false;
    invalid_ = true;
    ++column_;
    CodePage& page = printer_code_page();
    const char32_t c = cp437_table().unicode(byte);
    const size_t begin = out->size();
    if (page.number() == 437 || c < 0x80) {
      out->push_back(static_cast<char>(byte));
    } else {
      write_character(c, page, false, out);
    }
    const size_t line_begin = line_bytes_;
    line_bytes_ += out->size() - begin;
    // Only upper-half bytes get a substitution; an ASCII byte reads the same in both.
    if (c >= 0x80) {
      current_.substitutions.push_back(Substitution{
          static_cast<uint32_t>(line_begin), static_cast<uint32_t>(line_bytes_), utf8_of(c)});
    }
    last_was_cr_ = false;
    // Keeps a following combining mark from joining a character before the invalid byte.
    base_ = 0;
    if (quiet_) return;
    char code[8];
    // "0xFF" and its terminator fit in 8 bytes.
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(byte));
    g_reporter("not valid " + encoding_ + ": " + where() + ": byte " + code +
                   " kept as code page 437 '" + utf8_of(c) + "'",
               ReportWeight::loss);
  }

  // column_ is raised before a character is reported, so the column is that character's own, from
  // 1.
  std::string where() const {
    return file_ + ":" + std::to_string(line_) + ":" + std::to_string(column_);
  }

  iconv_t cd_;
  std::string encoding_;
  std::string file_;
  bool line_feed_is_byte_ = false;
  bool at_start_ = true;
  bool quiet_ = false;
  bool invalid_ = false;
  bool nul_ = false;
  long line_ = 1;
  long column_ = 0;  // characters of the line before the next one
  // The last character written, and where its bytes lie, for a combining mark.
  char32_t base_ = 0;
  const std::string* base_out_ = nullptr;
  size_t base_begin_ = 0;
  size_t base_end_ = 0;
  // The line being converted: its bytes so far and its substitutions.
  ConvertedLine current_;
  // Counted from the line's start, not from out's start: out may hold earlier lines, and
  // substitution offsets are relative to the line.
  size_t line_bytes_ = 0;
  bool last_was_cr_ = false;
};

// Turns each byte into UTF-8 through a table built from the printer's code page, with 0x7F shown
// as U+2302. It then converts the UTF-8 to the target with iconv, or appends it as it is when no
// descriptor is held.
class IconvOutput : public Cp437Output {
 public:
  explicit IconvOutput(iconv_t cd) : cd_(cd) {
    for (int b = 0; b < 0x100; ++b) {
      utf8_[static_cast<size_t>(b)] =
          b == 0x7F ? utf8_of(U'\u2302')
                    : utf8_of(printer_code_page().unicode(static_cast<uint8_t>(b)));
    }
  }
  ~IconvOutput() override {
    if (cd_ != no_iconv) iconv_close(cd_);
  }

  void convert(const char* data, size_t n, std::string* out) override {
    if (cd_ == no_iconv) {
      for (size_t i = 0; i < n; ++i) out->append(utf8_[static_cast<uint8_t>(data[i])]);
      return;
    }
    std::string utf8;
    for (size_t i = 0; i < n; ++i) utf8.append(utf8_[static_cast<uint8_t>(data[i])]);
    char* in = utf8.data();
    size_t in_left = utf8.size();
    while (in_left > 0) {
      char buffer[4096];
      char* to = buffer;
      size_t to_left = sizeof buffer;
      // Output made before any error is appended first; E2BIG continues with a fresh buffer.
      const size_t done = iconv(cd_, &in, &in_left, &to, &to_left);
      const int error = done == static_cast<size_t>(-1) ? errno : 0;
      out->append(buffer, static_cast<size_t>(to - buffer));
      if (error == 0 || error == E2BIG) continue;
      // A character the target lacks, and cannot transliterate: '?'.
      out->push_back('?');
      do {
        ++in;
        --in_left;
      } while (in_left > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
      // Clears any shift state left by the failed character.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }

 private:
  iconv_t cd_;  // UTF-8 to the target; none when the target is UTF-8
  std::array<std::string, 256> utf8_;
};

}  // namespace

char32_t cp437_upper_half(uint8_t byte) { return cp437_table().unicode(byte); }

// U+00E9 gives 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
std::string utf8_of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

bool encoding_is_cp437(std::string_view name) {
  for (const char* alias : {"cp437", "cp-437", "437", "ibm437", "ibm-437"}) {
    if (same_name(name, alias)) return true;
  }
  return false;
}

bool encoding_is_auto(std::string_view name) { return same_name(name, "auto"); }

bool source_encoding_known(const std::string& name) {
  if (encoding_is_auto(name) || encoding_is_cp437(name)) return true;
  // An empty name is refused before iconv is asked; otherwise the name must convert to UTF-32LE,
  // the form IconvConverter reads.
  return !name.empty() && iconv_knows("UTF-32LE", name);
}

bool output_encoding_known(const std::string& name) {
  if (encoding_is_cp437(name)) return true;
  // Tested with the //TRANSLIT suffix, in the form Cp437Output::create opens.
  return !name.empty() && iconv_knows(name + "//TRANSLIT", "UTF-8");
}

// A byte-order mark may arrive over several pieces: seen_ counts bytes, and k extends the match
// from where the last piece stopped, so "\xEF" then "\xBB\xBF" still sets bom_.
void TextScan::feed(const char* data, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  if (seen_ < 3) {
    static constexpr unsigned char bom[3] = {0xEF, 0xBB, 0xBF};
    size_t k = 0;
    while (k < n && seen_ + k < 3 && p[k] == bom[seen_ + k]) ++k;
    if (seen_ + k == 3) bom_ = true;
    // A mismatching byte within the first three ends the look for a mark.
    if (k < n && seen_ + k < 3) seen_ = 3;  // a byte that is no part of a mark
  }
  seen_ += n;
  size_t i = 0;
  // Stops once an invalid byte or a NUL settles the result.
  while (i < n && !invalid_ && !nul_) {
#if defined(__SSE2__)
    // Plain ASCII without NUL bytes, 64 bytes at a time, then sixteen.
    if (need_ == 0) {
      const __m128i zero = _mm_setzero_si128();
      while (i + 64 <= n) {
        const auto* v = reinterpret_cast<const __m128i*>(p + i);
        const __m128i a = _mm_loadu_si128(v);
        const __m128i b = _mm_loadu_si128(v + 1);
        const __m128i c = _mm_loadu_si128(v + 2);
        const __m128i d = _mm_loadu_si128(v + 3);
        // OR collects any byte of 0x80 or more in the sign bits; the unsigned minimum is zero only
        // where some byte is NUL. Either result breaks to the slower checks.
        const __m128i high = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
        const __m128i low = _mm_min_epu8(_mm_min_epu8(a, b), _mm_min_epu8(c, d));
        if ((_mm_movemask_epi8(high) | _mm_movemask_epi8(_mm_cmpeq_epi8(low, zero))) != 0) break;
        i += 64;
      }
      while (i + 16 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if ((_mm_movemask_epi8(x) | _mm_movemask_epi8(_mm_cmpeq_epi8(x, zero))) != 0) break;
        i += 16;
      }
    }
#endif
    // At most 16 bytes are checked byte by byte before the vector loop is tried again.
    const size_t stop = std::min(n, i + 16);
    scan_upper(p + i, stop - i);
    i = stop;
  }
}

// Checks UTF-8 by RFC 3629. need_, low_ and high_ persist between calls, so a sequence split
// across pieces is still checked. After E0, the next byte must be A0 to BF, so E0 A0 80 (U+0800)
// is accepted and E0 9F 80 is not.
void TextScan::scan_upper(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n && !invalid_ && !nul_; ++i) {
    const unsigned char b = p[i];
    if (need_ > 0) {
      if (b < low_ || b > high_) {
        invalid_ = true;
        return;
      }
      // Only the first continuation byte has a narrowed range.
      low_ = 0x80;
      high_ = 0xBF;
      --need_;
      continue;
    }
    if (b == 0) {
      nul_ = true;
    } else if (b < 0x80) {
      continue;
    } else if (b >= 0xC2 && b <= 0xDF) {
      need_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;  // nothing beyond U+10FFFF
    } else {
      invalid_ = true;
    }
    // utf8() requires at least one multi-byte sequence; pure ASCII stays undecided.
    if (need_ > 0) multibyte_ = true;
  }
}

// A null reporter restores warn.
void set_encoding_reporter(EncodingReporter reporter) { g_reporter = reporter ? reporter : warn; }

void reset_encoding_reports() { g_reported_characters.clear(); }

const ConvertedLine& last_converted_line() { return g_last_line; }

void report_encoding(const std::string& text, ReportWeight weight) { g_reporter(text, weight); }

bool encoding_is_printer_page(std::string_view name) {
  return code_page_number(std::string(name)) == printer_code_page().number();
}

std::unique_ptr<TextConverter> TextConverter::create(const std::string& encoding,
                                                     const std::string& file_name) {
  // The converter takes ownership of cd and closes it when destroyed.
  iconv_t cd = iconv_open("UTF-32LE", encoding.c_str());
  if (cd == no_iconv) return nullptr;
  return std::make_unique<IconvConverter>(cd, encoding, file_name);
}

size_t TextConverter::convert(const char* data, size_t n, bool last, std::string* out) {
  size_t used = 0;
  while (used < n) {
    const size_t step = convert_line(data + used, n - used, last, out);
    // Zero means convert_line is waiting for the rest of a character, so the bytes left are kept
    // for the next call and convert returns less than n.
    if (step == 0) break;
    used += step;
  }
  return used;
}

std::string terminal_encoding() {
  const char* current = setlocale(LC_CTYPE, nullptr);
  // Copied because the next setlocale call may overwrite the string it returned.
  const std::string saved = current != nullptr ? current : "C";
  setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  // An empty or missing codeset falls back to ASCII, under its standard name.
  std::string name = codeset != nullptr && *codeset != '\0' ? codeset : "ANSI_X3.4-1968";
  setlocale(LC_CTYPE, saved.c_str());
  return name;
}

std::unique_ptr<Cp437Output> Cp437Output::create(const std::string& encoding) {
  // UTF-8 needs no iconv descriptor: the byte table already yields UTF-8.
  if (encoding_is_utf8(encoding)) return std::make_unique<IconvOutput>(no_iconv);
  iconv_t cd = iconv_open((encoding + "//TRANSLIT").c_str(), "UTF-8");
  if (cd == no_iconv) return nullptr;
  return std::make_unique<IconvOutput>(cd);
}
