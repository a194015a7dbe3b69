// Code pages through the C library's iconv, and the rule for converted characters.
#include "pc/code_page.h"

#include <iconv.h>
#include <uninorm.h>

#include <cerrno>
#include <map>
#include <memory>

namespace {

// The value iconv_open returns on failure, compared against so that a page iconv lacks is told
// apart from one it opened.
const iconv_t no_iconv = reinterpret_cast<iconv_t>(-1);

std::bitset<256> meaningful = [] {
  std::bitset<256> bytes;
  bytes.set(0xFF);
  return bytes;
}();

// Changed only by set_printer_code_page, and only to a number whose table was built.
int printer_page_number = 437;

bool is_no_break_space(char32_t c) { return c == 0xA0 || c == 0x2007 || c == 0x202F; }

}  // namespace

CodePage::CodePage(int number) : number_(number) {
  // ASCII bytes map to themselves even when iconv lacks the page, before the lookup can fail.
  for (int b = 0; b < 0x80; ++b) unicode_[static_cast<size_t>(b)] = static_cast<char32_t>(b);
  const std::string name = "CP" + std::to_string(number);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  // The table stays with known_ false, and find keeps it, so an unknown page is asked of iconv
  // once.
  if (cd == no_iconv) return;
  known_ = true;
  for (int b = 0x80; b < 0x100; ++b) {
    char in[1] = {static_cast<char>(b)};
    unsigned char out[4] = {};
    char* in_p = in;
    size_t in_left = 1;
    char* out_p = reinterpret_cast<char*>(out);
    size_t out_left = sizeof out;
    char32_t c = U'?';
    // The conversion state is reset before each byte, so no byte is read in the shift state a
    // previous one left.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // out_left reaching 0 means exactly four bytes came out, one UTF-32 character; anything else
    // leaves '?'.
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<size_t>(-1) && out_left == 0) {
      // The four bytes are little-endian: {0xE9, 0, 0, 0} gives U+00E9.
      c = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 |
                                static_cast<uint32_t>(out[3]) << 24);
      // emplace keeps an existing entry, so when two bytes give the same character the lower byte
      // wins.
      byte_of_.emplace(c, static_cast<uint8_t>(b));
    }
    unicode_[static_cast<size_t>(b)] = c;
  }
  iconv_close(cd);
}

CodePage* CodePage::find(int number) {
  // Pages are built on first request and live until exit, so the pointers returned stay valid.
  static std::map<int, std::unique_ptr<CodePage>> pages;
  auto found = pages.find(number);
  if (found == pages.end()) {
    found = pages.emplace(number, std::unique_ptr<CodePage>(new CodePage(number))).first;
  }
  return found->second->known_ ? found->second.get() : nullptr;
}

// Each answer, "?" included, is cached; the reference stays valid because unordered_map elements
// do not move on rehash.
const std::string& CodePage::stand_in(char32_t c) {
  auto found = stand_ins_.find(c);
  if (found != stand_ins_.end()) return found->second;
  std::string written;
  const std::string name = "CP" + std::to_string(number_) + "//TRANSLIT";
  iconv_t cd = iconv_open(name.c_str(), "UTF-32LE");
  if (cd != no_iconv) {
    unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                           static_cast<unsigned char>(c >> 16),
                           static_cast<unsigned char>(c >> 24)};
    char out[64];
    char* in_p = reinterpret_cast<char*>(in);
    size_t in_left = sizeof in;
    char* out_p = out;
    size_t out_left = sizeof out;
    // A failed conversion discards any partial output and falls back to "?" below.
    if (iconv(cd, &in_p, &in_left, &out_p, &out_left) != static_cast<size_t>(-1)) {
      written.assign(out, static_cast<size_t>(out_p - out));
    }
    iconv_close(cd);
  }
  if (written.empty()) written = "?";
  return stand_ins_.emplace(c, written).first->second;
}

bool set_printer_code_page(int number) {
  if (CodePage::find(number) == nullptr) return false;
  printer_page_number = number;
  return true;
}

CodePage& printer_code_page() {
  CodePage* page = CodePage::find(printer_page_number);
  if (page == nullptr) page = CodePage::find(437);
  static CodePage* none = nullptr;
  return page != nullptr ? *page : *none;
}

// "CP-850" matches "cp" case-blind, giving at = 2. The '-' moves it to 3, and the digits give 850.
// A bare "-850" is refused at the digit check.
int code_page_number(const std::string& name) {
  size_t at = 0;
  auto starts = [&](const char* prefix) {
    size_t k = 0;
    for (; prefix[k] != '\0'; ++k) {
      if (k >= name.size() || (name[k] | 0x20) != prefix[k]) return false;
    }
    at = k;
    return true;
  };
  if (!starts("cp") && !starts("ibm")) at = 0;
  if (at < name.size() && name[at] == '-' && at > 0) ++at;
  // At most five digits, so the number cannot overflow an int.
  if (at >= name.size() || name.size() - at > 5) return -1;
  int number = 0;
  for (size_t k = at; k < name.size(); ++k) {
    if (name[k] < '0' || name[k] > '9') return -1;
    number = number * 10 + (name[k] - '0');
  }
  return number;
}

void set_meaningful_bytes(const std::bitset<256>& bytes) { meaningful = bytes; }

// Control bytes count whatever set_meaningful_bytes was given.
bool byte_is_meaningful(uint8_t byte) { return byte < 0x20 || byte == 0x7F || meaningful[byte]; }

Written write_character(char32_t c, CodePage& page, bool line_start, std::string* out) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
    return Written::as_written;
  }
  if (is_no_break_space(c)) {
    out->push_back(' ');
    return Written::as_written;
  }
  // A character the code page holds is the writer's own, marker or not.
  if (const int byte = page.byte_of(c); byte >= 0) {
    out->push_back(static_cast<char>(byte));
    return Written::as_written;
  }
  const std::string& stand_in = page.stand_in(c);
  bool text = stand_in != "?" && !(line_start && stand_in[0] == '.');
  for (char b : stand_in) text = text && !byte_is_meaningful(static_cast<uint8_t>(b));
  if (!text) {
    out->push_back('?');
    return Written::lost;
  }
  out->append(stand_in);
  return Written::transliterated;
}

char32_t composed_character(char32_t base, char32_t mark) {
  return static_cast<char32_t>(
      uc_composition(static_cast<ucs4_t>(base), static_cast<ucs4_t>(mark)));
}
