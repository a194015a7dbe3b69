// Markup passes and the commands that define them.
#include "markup.h"

#include <cstring>

Markup bsbe_markup(MarkupKind::bsbe);
Markup bold_markup(MarkupKind::bold);
Markup ul_markup(MarkupKind::ul);

namespace {

std::string marked;  // the line being rebuilt by a pass

void decorate(const Markup& markup, char x) {
  switch (markup.kind) {
    case MarkupKind::bsbe:
      marked.push_back(x);
      marked.append(markup.first_sequence);
      marked.push_back(x);
      marked.append(markup.second_sequence);
      break;
    case MarkupKind::bold:
      marked.push_back(x);
      marked.append(markup.first_sequence);
      marked.push_back(x);
      break;
    case MarkupKind::ul:
      marked.push_back(x);
      marked.append(markup.first_sequence);
      break;
  }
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
  marked.clear();
  const char* data = line.data();
  const size_t n = line.size();
  size_t i = 0;
  while (i < n) {
    if (!markup.active) {
      // Outside a stretch the bytes up to the next marker pass unchanged.
      const void* found = std::memchr(data + i, marker, n - i);
      size_t at =
          found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
      marked.append(data + i, at - i);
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
      marked.push_back(c);
    }
    ++i;
  }
  line.swap(marked);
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
