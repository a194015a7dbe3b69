#include "code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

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

// The code point that `utf8` starts with, or -1 when it does not start with UTF-8.
long first_code_point(std::string_view utf8) {
  Converter to_utf32("UTF-32LE", "UTF-8");
  std::string out;
  std::size_t done = 0;
  // Four bytes at most make one character.
  if (!to_utf32.convert(utf8.substr(0, 4), &out, &done) && done == 0) return -1;
  if (out.size() < 4) return -1;
  return static_cast<long>(static_cast<uint8_t>(out[0]) | static_cast<uint8_t>(out[1]) << 8 |
                           static_cast<uint8_t>(out[2]) << 16 |
                           static_cast<uint32_t>(static_cast<uint8_t>(out[3])) << 24);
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

bool utf8_to_cp437(std::string_view text, std::string* cp437, ConversionError* error) {
  Converter to_cp437("CP437", "UTF-8");
  std::size_t done = 0;
  if (to_cp437.convert(text, cp437, &done)) return true;
  locate(text, done, error);
  std::string_view rest = text.substr(done);
  const long code = first_code_point(rest);
  if (code < 0) {
    error->message = not_utf8;
  } else {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", code);
    std::size_t length = 1;
    while (length < rest.size() && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
      ++length;
    }
    error->message = "'" + std::string(rest.substr(0, length)) + "' (" + name +
                     ") has no place in code page 437";
  }
  return false;
}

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

}  // namespace tool_io
