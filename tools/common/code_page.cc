#include "code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "pc/code_page.h"
#include "tool_io.h"

namespace tool_io {

namespace {

// One conversion descriptor, closed when the conversion ends.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in` into `out`; on a failure, returns false with errno set and `*done`
  // the number of input bytes converted before it.
  bool convert(std::string_view in, std::string* out, std::size_t* done) {
    out->clear();
    char* from = const_cast<char*>(in.data());
    std::size_t from_left = in.size();
    char buffer[4096];
    bool ok = true;
    while (from_left > 0 && ok) {
      char* to = buffer;
      std::size_t to_left = sizeof buffer;
      if (iconv(cd_, &from, &from_left, &to, &to_left) == static_cast<std::size_t>(-1) &&
          errno != E2BIG) {
        ok = false;
      }
      out->append(buffer, static_cast<std::size_t>(to - buffer));
    }
    *done = in.size() - from_left;
    return ok;
  }

 private:
  iconv_t cd_;
};

// Characters of UTF-8 text: the bytes that do not continue a sequence.
int characters_in(std::string_view utf8) {
  int count = 0;
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace

namespace {

// Where in `text` the first `done` bytes end: line and column of the next character.
void locate(std::string_view text, std::size_t done, ConversionError* error) {
  std::string_view before = text.substr(0, done);
  const std::size_t line_start = before.rfind('\n') + 1;  // 0 when there is none
  error->line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  error->column = characters_in(before.substr(line_start)) + 1;
}

constexpr const char* not_utf8 = "not UTF-8 text (for code page 437 text, give --cp437)";

}  // namespace

bool check_utf8(std::string_view text, ConversionError* error) {
  Converter to_utf32("UTF-32LE", "UTF-8");
  std::string out;
  std::size_t done = 0;
  if (to_utf32.convert(text, &out, &done)) return true;
  locate(text, done, error);
  error->message = not_utf8;
  return false;
}

std::string cp437_to_utf8(std::string_view cp437) {
  Converter to_utf8("UTF-8", "CP437");
  std::string out;
  std::size_t done = 0;
  to_utf8.convert(cp437, &out, &done);
  return out;
}

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

namespace {

// The character that UTF-8 text (already checked) starts with; *length its bytes.
char32_t decode(std::string_view utf8, std::size_t* length) {
  const auto lead = static_cast<uint8_t>(utf8[0]);
  *length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (*length == 1) return lead;
  char32_t c = lead & (0x7F >> *length);
  for (std::size_t k = 1; k < *length && k < utf8.size(); ++k) {
    c = c << 6 | (static_cast<uint8_t>(utf8[k]) & 0x3F);
  }
  return c;
}

// Whether the stand-in `written` keeps to what `place` asks of it.
bool fits(std::string_view written, const Place& place, bool first, bool last) {
  if (first && place.not_first.find(written.front()) != std::string_view::npos) return false;
  if (last && place.not_last.find(written.back()) != std::string_view::npos) return false;
  return written.find_first_of(place.not_anywhere) == std::string_view::npos;
}

}  // namespace

void SourceWriter::write(std::string_view piece, int line, int column, const Place& place,
                         std::string* out) {
  CodePage& page = *CodePage::find(437);
  char32_t base = 0;  // the character before, which a combining mark may join
  std::size_t base_begin = 0;
  for (bool first = true; !piece.empty(); first = false, ++column) {
    std::size_t length = 0;
    const char32_t c = decode(piece, &length);
    const std::string_view text = piece.substr(0, length);
    piece.remove_prefix(length);
    if (const char32_t joined = base == 0 ? 0 : composed_character(base, c);
        joined != 0 && page.byte_of(joined) >= 0) {
      out->resize(base_begin);
      out->push_back(static_cast<char>(page.byte_of(joined)));
      base = 0;
      continue;
    }
    const std::size_t begin = out->size();
    Written written = Written::as_written;
    if (const int byte = c < 0x80 ? -1 : page.byte_of(c); byte >= 0) {
      // Held characters first: a help file's byte 0xFF is read back as the no-break space
      // U+00A0, which must come back as 0xFF, not as a space.
      out->push_back(static_cast<char>(byte));
    } else {
      written = write_character(c, page, place.line_start && first, out);
    }
    if (written == Written::transliterated &&
        !fits(std::string_view(*out).substr(begin), place, first, piece.empty())) {
      out->resize(begin);
      out->push_back('?');
      written = Written::lost;
    }
    base = c;
    base_begin = begin;
    if (written == Written::as_written) continue;
    const bool lost = written == Written::lost;
    lost_ = lost_ || lost;
    std::string cp437 = out->substr(begin);
    if (noted_.emplace(c, cp437).second) {
      substitutes_.push_back({line, column, std::string(text), c, std::move(cp437), lost});
    }
  }
}

std::string describe(const Substitute& substitute) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(substitute.code));
  return "'" + substitute.text + "' (" + code + ") written as '" + cp437_to_utf8(substitute.cp437) +
         "'";
}

void report_substitutes(const std::vector<Substitute>& substitutes, const std::string& name) {
  for (const Substitute& s : substitutes) {
    report("not in code page 437",
           name + ':' + std::to_string(s.line) + ':' + std::to_string(s.column), describe(s));
  }
}

}  // namespace tool_io
