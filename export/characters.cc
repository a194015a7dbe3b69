// Code page 437 to UTF-8, Markdown and HTML escapes, printer data to text.
#include "characters.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "pc/code_page.h"
#include "pc/encoding.h"
#include "reader.h"
#include "source_text.h"

namespace {

// The printer's code page in UTF-8; control characters are left out.
std::array<std::string, 256> make_utf8_table() {
  std::array<std::string, 256> table;
  CodePage& page = printer_code_page();
  for (unsigned c = 0x20; c < 0x100; ++c) {
    if (c == 0x7F) continue;
    table[c] = utf8_of(page.unicode(static_cast<uint8_t>(c)));
  }
  return table;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Collects what the printer prints, line by line.
class PrintedText : public qxprint::ReaderSink {
 public:
  std::vector<std::string> lines{std::string()};

  void on_print(uint8_t code) override {
    if (overstrikes_ > 0) {
      --overstrikes_;
      return;
    }
    lines.back() += static_cast<char>(code);
  }
  void on_control(uint8_t code) override {
    switch (code) {
      case '\n':
      case '\f':
        lines.emplace_back();
        overstrikes_ = 0;
        return;
      case '\t':
        lines.back() += '\t';
        return;
      case '\b':
        ++overstrikes_;
        return;
      default:
        return;
    }
  }
  void on_command(const qxprint::Command&) override {}
  void on_unknown(uint64_t, const std::string&) override {}
  void on_truncated(uint64_t, const std::string&) override {}

 private:
  size_t overstrikes_ = 0;  // printable characters still to come that strike over
};

}  // namespace

const std::string& utf8_char(unsigned char c) {
  static const std::array<std::string, 256> table = make_utf8_table();
  return table[c];
}

CharClass markdown_class(unsigned char c) {
  if (c == static_cast<unsigned char>(source_mark)) return CharClass::other;
  // Code page 437: 0xFF is the no-break space; ¡ « » are punctuation.
  if (c == ' ' || c == '\t' || c == 0xFF) return CharClass::space;
  if ((c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') ||
      (c >= '{' && c <= '~')) {
    return CharClass::punctuation;
  }
  if (c == 0xAD || c == 0xAE || c == 0xAF || c == 0xA8 || c == 0xFA) {
    return CharClass::punctuation;  // ¡ « » ¿ ·
  }
  return CharClass::other;
}

bool markdown_special(unsigned char c) {
  switch (c) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
    case '>':
    case '&':
    case '~':
    case '|':
      return true;
    default:
      return false;
  }
}

size_t markdown_line_start_escape(std::string_view line) {
  // Control characters are left out of the output, so they do not count as a start;
  // nor do spaces and tabs, which a reader takes as indentation before a marker.
  size_t first = 0;
  while (first < line.size() &&
         (utf8_char(static_cast<unsigned char>(line[first])).empty() || line[first] == ' ')) {
    ++first;
  }
  if (first == line.size()) return std::string_view::npos;
  switch (line[first]) {
    case '#':
    case '+':
    case '-':
    case '=':
    case '>':
      return first;
    default:
      break;
  }
  size_t end = first;
  while (end < line.size() && is_digit(line[end])) ++end;
  if (end > first && end < line.size() && (line[end] == '.' || line[end] == ')')) return end;
  return std::string_view::npos;
}

std::string markdown_escape(std::string_view cp437, bool line_start, bool every_hash) {
  const size_t at_start = line_start ? markdown_line_start_escape(cp437) : std::string_view::npos;
  std::string out;
  for (size_t k = 0; k < cp437.size(); ++k) {
    const auto c = static_cast<unsigned char>(cp437[k]);
    std::string_view source;
    if (const size_t n = marked_character(cp437, k, &source); n > 0) {
      k += n - 1;
      out += source;
      continue;
    }
    if (k == at_start || markdown_special(c) || (every_hash && c == '#')) out += '\\';
    out += utf8_char(c);
  }
  return out;
}

namespace {

// What each byte of code page 437 text becomes, for the fast ways below: copied as it
// is, or looked up.
struct ByteWays {
  bool copied[256];

  explicit ByteWays(bool (*special)(unsigned char)) : copied() {
    for (unsigned c = 0x20; c < 0x80; ++c) {
      const auto u = static_cast<unsigned char>(c);
      copied[c] = c != 0x7F && !special(u);
    }
  }

  // How many bytes from the start of p[0, n) are copied.
  size_t copied_run(const char* p, size_t n) const {
    size_t k = 0;
    while (k < n && copied[static_cast<unsigned char>(p[k])]) ++k;
    return k;
  }
};

// The entity a character of HTML text is written as; null for one written as it is.
const char* html_entity(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}

bool html_special(unsigned char c) { return html_entity(static_cast<char>(c)) != nullptr; }

// Appends the bytes of `text` the table copies, in runs, and hands each other byte to
// `other`.
// A character as the source wrote it (see source_text.h) goes out as its UTF-8: it is
// beyond ASCII, so nothing in it needs an escape.
template <typename Other>
void append_by_table(std::string_view text, const ByteWays& ways, std::string* out, Other other) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    const size_t run = ways.copied_run(p, static_cast<size_t>(end - p));
    out->append(p, run);
    p += run;
    if (p == end) return;
    if (*p == source_mark) {
      std::string_view source;
      if (const size_t n = marked_character(text, static_cast<size_t>(p - text.data()), &source)) {
        p += n;
        out->append(source);
        continue;
      }
    }
    other(static_cast<unsigned char>(*p++));
  }
}

bool no_special(unsigned char) { return false; }

}  // namespace

void append_utf8(std::string_view cp437, bool keep_tabs, std::string* out) {
  static const ByteWays ways(no_special);
  append_by_table(cp437, ways, out, [out, keep_tabs](unsigned char c) {
    if (keep_tabs && c == '\t') {
      *out += '\t';
    } else {
      *out += utf8_char(c);
    }
  });
}

std::string utf8_text(std::string_view cp437, bool keep_tabs) {
  std::string out;
  out.reserve(cp437.size());
  append_utf8(cp437, keep_tabs, &out);
  return out;
}

void append_markdown_inline(std::string_view cp437, std::string* out) {
  static const ByteWays ways(markdown_special);
  append_by_table(cp437, ways, out, [out](unsigned char c) {
    if (markdown_special(c)) *out += '\\';
    *out += utf8_char(c);
  });
}

void append_markdown_escaped(std::string_view cp437, std::string* out) {
  const size_t at_start = markdown_line_start_escape(cp437);
  if (at_start != std::string_view::npos) {
    out->append(markdown_escape(cp437.substr(0, at_start + 1), true));
    cp437.remove_prefix(at_start + 1);
  }
  append_markdown_inline(cp437, out);
}

void append_html_escaped(std::string_view cp437, bool keep_tabs, std::string* out) {
  static const ByteWays ways(html_special);
  append_by_table(cp437, ways, out, [out, keep_tabs](unsigned char c) {
    if (const char* entity = html_entity(static_cast<char>(c))) {
      *out += entity;
    } else if (c == '\t') {
      if (keep_tabs) *out += '\t';
    } else {
      *out += utf8_char(c);
    }
  });
}

std::string html_escape_utf8(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (const char* entity = html_entity(c)) {
      out += entity;
    } else {
      out += c;
    }
  }
  return out;
}

std::string html_escape(std::string_view cp437, bool keep_tabs) {
  return html_escape_utf8(utf8_text(cp437, keep_tabs));
}

std::vector<std::string> printed_lines(std::string_view raw) {
  PrintedText text;
  qxprint::Reader reader;
  reader.feed(std::span(reinterpret_cast<const uint8_t*>(raw.data()), raw.size()), text);
  reader.finish(text);
  std::vector<std::string>& lines = text.lines;
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  return lines;
}
