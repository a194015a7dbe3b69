// Font definitions and font escapes.
#include "fonts.h"

#include <algorithm>
#include <cstring>

#include "commands.h"
#include "markup.h"
#include "pc/text_stream.h"
#include "tabs.h"
#include "tagged_line.h"
#include "text_line.h"

std::array<FontEntry, font_count> font_table;
std::vector<uint8_t> code_pool;
unsigned font_switches = 0;
unsigned font_table_changes = 0;
char font_marker = static_cast<char>(255);

namespace {

constexpr int read_limit = 1024;  // 1023 characters and the terminator

std::string font_line;
std::string replaced;

// A list of codes separated by commas; appends their low bytes to the pool and
// returns how many there were.
uint32_t read_code_list(std::string_view line, size_t& pos) {
  uint32_t count = 0;
  for (;;) {
    int16_t code = read_number(line, pos);
    code_pool.push_back(static_cast<uint8_t>(code & 0xFF));
    ++count;
    if (pos < line.size() && line[pos] == ',') {
      ++pos;
      continue;
    }
    return count;
  }
}

}  // namespace

void reset_fonts() {
  font_table.fill(FontEntry{});
  code_pool.clear();
  font_marker = static_cast<char>(255);
  ++font_table_changes;
}

void load_font_line(std::string_view line) {
  size_t pos = 0;
  int16_t selector = read_number(line, pos);
  if (selector < 0 || selector >= font_count) return;
  ++font_table_changes;
  FontEntry& entry = font_table[static_cast<size_t>(selector)];
  entry.on_next = 1;
  entry.on_start = static_cast<uint32_t>(code_pool.size());
  entry.on_count = read_code_list(line, pos);
  entry.off_start = static_cast<uint32_t>(code_pool.size());
  entry.off_count = read_code_list(line, pos);
}

void load_font_file(DosTextInput& stream) {
  char buf[read_limit];
  while (stream.read_line(buf, read_limit) >= 0) {
    size_t len = std::strlen(buf);
    if (len > 0 && buf[len - 1] == '\n') --len;
    font_line.assign(buf, len);
    expand_tabs(font_line);
    load_font_line(font_line);
  }
}

namespace {

// The replacement itself: `out` is told what becomes of the line, piece by piece.
// copy(from, n): n bytes of the line stay; codes(bytes, n): the codes an escape became;
// switched(k): entry k's on_next has flipped.
template <typename Out>
void replace_escapes(std::string_view line, Out& out) {
  const char marker = font_marker;
  const char* data = line.data();
  const size_t n = line.size();
  const void* found = std::memchr(data, marker, n);
  size_t i = 0;
  while (found != nullptr) {
    size_t at = static_cast<size_t>(static_cast<const char*>(found) - data);
    out.copy(i, at - i);
    if (at + 1 >= n) {
      // A marker that ends the line has no selector and stays as it is.
      i = at;
      break;
    }
    auto selector = static_cast<uint8_t>(data[at + 1]);
    if (selector < font_count) {
      FontEntry& entry = font_table[selector];
      uint32_t start = entry.on_next != 0 ? entry.on_start : entry.off_start;
      uint32_t count = entry.on_next != 0 ? entry.on_count : entry.off_count;
      if (out.size() + count + (n - at - 2) > longest_text_line) {
        // No room left within the longest line: the escape goes, its codes are left out.
        text_line_cut_short = true;
      } else if (count > 0) {
        out.codes(reinterpret_cast<const char*>(code_pool.data()) + start, count);
      }
      entry.on_next = entry.on_next != 0 ? 0 : 1;
      ++font_switches;
      out.switched(selector);
    }
    i = at + 2;
    found = i < n ? std::memchr(data + i, marker, n - i) : nullptr;
  }
  out.copy(i, n - i);
}

struct ReplacedBytes {
  std::string_view line;
  std::string& out;
  size_t size() const { return out.size(); }
  void copy(size_t from, size_t n) { out.append(line.data() + from, n); }
  void codes(const char* bytes, size_t n) { out.append(bytes, n); }
  void switched(uint8_t) {}
};

struct ReplacedTags {
  ReplacedBytes bytes;
  const TagBuffer& in;
  ByteTag* out;
  std::vector<uint64_t>& sets;
  size_t size() const { return bytes.size(); }
  void copy(size_t from, size_t n) {
    bytes.copy(from, n);
    const auto fonts = static_cast<uint32_t>(sets.size() - 1);
    for (size_t k = from; k < from + n; ++k) {
      *out = in[k];
      out++->fonts = fonts;
    }
  }
  void codes(const char* codes, size_t n) {
    bytes.codes(codes, n);
    out = std::fill_n(out, n, printer_code);
  }
  void switched(uint8_t selector) {
    if (!font_defined(selector)) return;
    const uint64_t bit = uint64_t{1} << selector;
    const uint64_t fonts = sets.back();
    sets.push_back(font_table[selector].on_next == 0 ? (fonts | bit) : (fonts & ~bit));
  }
};

TagBuffer replaced_tags;

}  // namespace

bool font_defined(int selector) {
  const FontEntry& entry = font_table[static_cast<size_t>(selector)];
  return entry.on_count + entry.off_count > 0;
}

FontsOn fonts_on;

uint64_t FontsOn::work_out() {
  uint64_t on = 0;
  for (int k = 0; k < font_count; ++k) {
    if (font_defined(k) && font_table[static_cast<size_t>(k)].on_next == 0) on |= uint64_t{1} << k;
  }
  made_at_switches = font_switches;
  made_for_table = font_table_changes;
  made = on;
  known = true;
  return on;
}

size_t replace_font_escapes(std::string& line, TaggedLine* tags) {
  // A line without an escape stays as it is; its characters are told the fonts on.
  if (font_marker == 0 || std::memchr(line.data(), font_marker, line.size()) == nullptr) {
    if (tags != nullptr) tags->font_sets.assign(1, fonts_switched_on());
    return line.size();
  }
  replaced.clear();
  ReplacedBytes bytes{line, replaced};
  if (tags == nullptr) {
    replace_escapes(line, bytes);
  } else {
    tags->font_sets.assign(1, fonts_switched_on());
    // Each escape of two bytes puts in at most most_codes codes.
    size_t most_codes = 0;
    for (const FontEntry& entry : font_table) {
      most_codes = std::max<size_t>(most_codes, std::max(entry.on_count, entry.off_count));
    }
    // Codes stop where the line would pass the longest a text line may be.
    ByteTag* room = replaced_tags.room(
        std::min(line.size() * (1 + most_codes), std::max(line.size(), longest_text_line)));
    ReplacedTags both{bytes, tags->filled(), room, tags->font_sets};
    replace_escapes(line, both);
    replaced_tags.resize(static_cast<size_t>(both.out - room));
    tags->filled().swap(replaced_tags);
  }
  line.swap(replaced);
  return line.size();
}

void enable_command(std::string_view arg) {
  size_t pos = 0;
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  font_marker = pos < arg.size() ? arg[pos] : 0;
  markers_changed();
}
