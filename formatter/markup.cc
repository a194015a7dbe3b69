// Markup passes and the commands that define them.
#include "markup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text_line.h"

Markup bsbe_markup(MarkupKind::bsbe);
Markup bold_markup(MarkupKind::bold);
Markup ul_markup(MarkupKind::ul);

namespace {

// The line being rebuilt by a pass, and how much of it is written. Passes take turns
// with two buffers, so a pass may read the line the pass before it made.
std::vector<char> marked_buffers[2];
std::vector<char>* marked = &marked_buffers[0];
size_t marked_used = 0;

// Makes room for `more` bytes after the ones written.
char* room_for(size_t more) {
  if (marked_used + more > marked->size()) marked->resize(2 * (marked_used + more));
  return marked->data() + marked_used;
}

void put(const char* data, size_t n) {
  if (n == 0) return;
  std::memcpy(room_for(n), data, n);
  marked_used += n;
}

// How a markup decorates one byte: the byte, the (first) sequence, and for bold and
// bs/be the byte again and (bs/be) the second sequence. A unit of at most 16 bytes is
// kept as a pattern that is stored whole, with the byte then put in its places.
struct Unit {
  explicit Unit(const Markup& markup)
      : twice(markup.kind != MarkupKind::ul),
        again(1 + markup.first_sequence.size()),
        size(again +
             (twice ? 1 + (markup.kind == MarkupKind::bsbe ? markup.second_sequence.size() : 0)
                    : 0)),
        first(markup.first_sequence),
        second(markup.kind == MarkupKind::bsbe ? markup.second_sequence : std::string_view()) {
    if (size <= sizeof pattern) {
      first.copy(pattern + 1, first.size());
      second.copy(pattern + again + 1, second.size());
    }
  }

  bool twice;    // the byte is written again after the first sequence
  size_t again;  // where it goes
  size_t size;   // bytes a decorated byte becomes
  std::string_view first;
  std::string_view second;
  char pattern[16] = {};
};

// Decorates every byte of a run inside a marked stretch.
void decorate(const Unit& unit, const char* run, size_t n) {
  char* w = room_for(n * unit.size + sizeof unit.pattern);
  if (unit.size <= sizeof unit.pattern) {
    for (size_t i = 0; i < n; ++i, w += unit.size) {
      std::memcpy(w, unit.pattern, sizeof unit.pattern);
      w[0] = run[i];
      if (unit.twice) w[unit.again] = run[i];
    }
  } else {
    for (size_t i = 0; i < n; ++i) {
      *w++ = run[i];
      w += unit.first.copy(w, unit.first.size());
      if (unit.twice) {
        *w++ = run[i];
        w += unit.second.copy(w, unit.second.size());
      }
    }
  }
  marked_used += n * unit.size;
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
  const std::string_view result = markup_pass(markup, line);
  if (result.data() != line.data()) line.assign(result);
  return line.size();
}

std::string_view markup_pass(Markup& markup, std::string_view text) {
  const char marker = markup.marker;
  const char* data = text.data();
  const size_t n = text.size();
  const void* found = std::memchr(data, marker, n);
  if (!markup.active && found == nullptr) return text;
  const Unit unit(markup);
  marked = marked == &marked_buffers[0] ? &marked_buffers[1] : &marked_buffers[0];
  marked_used = 0;
  size_t i = 0;
  for (;;) {
    // Up to the next marker the bytes pass unchanged outside a stretch and are all
    // decorated inside one.
    const size_t at =
        found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
    if (markup.active) {
      // Bytes are decorated only while the rest of the line, unmarked, still fits in
      // longest_text_line; the others go out as they are.
      const size_t run = at - i;
      const size_t used = marked_used + (n - i);
      const size_t room = used < longest_text_line ? longest_text_line - used : 0;
      const size_t fits = unit.size > 1 ? std::min(run, room / (unit.size - 1)) : run;
      decorate(unit, data + i, fits);
      put(data + i + fits, run - fits);
      if (fits < run) text_line_cut_short = true;
    } else {
      put(data + i, at - i);
    }
    if (at >= n) break;
    // The marker flips the stretch and goes. The byte after it is never itself a
    // marker: it starts the next run, which is decorated or passed as the new state
    // says, and the next marker is looked for after it.
    markup.active = !markup.active;
    i = at + 1;
    found = i + 1 < n ? std::memchr(data + i + 1, marker, n - i - 1) : nullptr;
  }
  return {marked->data(), marked_used};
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
