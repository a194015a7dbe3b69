// Markup passes and the commands that define them.
#include "markup.h"

#include <cstring>
#include <vector>

Markup bsbe_markup(MarkupKind::bsbe);
Markup bold_markup(MarkupKind::bold);
Markup ul_markup(MarkupKind::ul);

namespace {

// The line being rebuilt by a pass, and how much of it is written.
std::vector<char> marked;
size_t marked_used = 0;

// Makes room for `more` bytes after the ones written.
char* room_for(size_t more) {
  if (marked_used + more > marked.size()) marked.resize(2 * (marked_used + more));
  return marked.data() + marked_used;
}

void put(const char* data, size_t n) {
  if (n == 0) return;
  std::memcpy(room_for(n), data, n);
  marked_used += n;
}

void decorate(const Markup& markup, char x) {
  const std::string& first = markup.first_sequence;
  const std::string& second = markup.second_sequence;
  char* w = room_for(2 + first.size() + second.size());
  *w++ = x;
  if (!first.empty())
    w = static_cast<char*>(std::memcpy(w, first.data(), first.size())) + first.size();
  if (markup.kind != MarkupKind::ul) {
    *w++ = x;
    if (markup.kind == MarkupKind::bsbe && !second.empty()) {
      w = static_cast<char*>(std::memcpy(w, second.data(), second.size())) + second.size();
    }
  }
  marked_used = static_cast<size_t>(w - marked.data());
}

// Reads "marker, spaces, sequence" from a command argument.
void read_marker_and_sequence(std::string_view arg, char& marker, std::string& sequence) {
  size_t pos = 0;
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  if (pos >= arg.size()) {
    marker = 0;
    sequence.clear();
    return;
  }
  marker = arg[pos++];
  while (pos < arg.size() && arg[pos] == ' ') ++pos;
  sequence.assign(arg.substr(pos));
}

}  // namespace

void reset_markup() {
  bsbe_markup = Markup(MarkupKind::bsbe);
  bold_markup = Markup(MarkupKind::bold);
  ul_markup = Markup(MarkupKind::ul);
}

size_t apply_markup(Markup& markup, std::string& line) {
  const char marker = markup.marker;
  if (!markup.active && std::memchr(line.data(), marker, line.size()) == nullptr) {
    return line.size();
  }
  marked_used = 0;
  const char* data = line.data();
  const size_t n = line.size();
  size_t i = 0;
  while (i < n) {
    if (!markup.active) {
      // Outside a stretch the bytes up to the next marker pass unchanged.
      const void* found = std::memchr(data + i, marker, n - i);
      size_t at =
          found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
      put(data + i, at - i);
      i = at;
      if (i >= n) break;
    }
    char c = data[i];
    if (c == marker) {
      markup.active = !markup.active;
      if (++i >= n) break;
      // The byte after a marker is never itself a marker.
      c = data[i];
    }
    if (markup.active) {
      decorate(markup, c);
    } else {
      put(&c, 1);
    }
    ++i;
  }
  line.assign(marked.data(), marked_used);
  return line.size();
}

void bs_command(std::string_view arg) {
  read_marker_and_sequence(arg, bsbe_markup.marker, bsbe_markup.first_sequence);
}

void be_command(std::string_view arg) {
  read_marker_and_sequence(arg, bsbe_markup.marker, bsbe_markup.second_sequence);
}

void bold_command(std::string_view arg) {
  read_marker_and_sequence(arg, bold_markup.marker, bold_markup.first_sequence);
}

void ul_command(std::string_view arg) {
  read_marker_and_sequence(arg, ul_markup.marker, ul_markup.first_sequence);
}
