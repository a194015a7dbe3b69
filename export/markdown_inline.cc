// Emphasis delimiters that parse as meant.
#include "markdown_inline.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "characters.h"
#include "looks.h"
#include "source_text.h"

namespace {

constexpr int strong = 0;  // bit numbers of markdown_strong and markdown_emphasis
constexpr int emphasis = 1;

struct Span {
  int attr;
  size_t open;
  size_t close;
  bool outermost;  // no other span is open around it
};

struct Event {
  size_t at;  // the delimiter stands before the character at `at`
  size_t span;
  bool open;
};

bool has(uint8_t bits, int attr) { return (bits >> attr & 1) != 0; }

// Spaces at either end of a styled stretch go out of it.
void trim_spaces(std::string_view text, std::vector<uint8_t>& on) {
  for (int attr : {strong, emphasis}) {
    const auto off = static_cast<uint8_t>(~(1u << attr));
    size_t k = 0;
    while (k < on.size()) {
      if (!has(on[k], attr)) {
        ++k;
        continue;
      }
      size_t end = k;
      while (end < on.size() && has(on[end], attr)) ++end;
      size_t a = k;
      while (a < end && markdown_class(static_cast<unsigned char>(text[a])) == CharClass::space) {
        on[a++] &= off;
      }
      size_t b = end;
      while (b > a && markdown_class(static_cast<unsigned char>(text[b - 1])) == CharClass::space) {
        on[--b] &= off;
      }
      k = end;
    }
  }
}

// Properly nested spans for the styles of the characters: at each change the spans
// that end close, with those opened inside them, and the ones still wanted open again;
// of spans opening together the one that lasts longer is outside.
void nest(const std::vector<uint8_t>& on, std::vector<Span>* spans, std::vector<Event>* events) {
  std::vector<size_t> stack;
  const size_t n = on.size();
  for (size_t i = 0; i <= n; ++i) {
    const uint8_t want = i < n ? on[i] : 0;
    size_t keep = 0;
    while (keep < stack.size() && has(want, (*spans)[stack[keep]].attr)) ++keep;
    while (stack.size() > keep) {
      (*spans)[stack.back()].close = i;
      events->push_back(Event{i, stack.back(), false});
      stack.pop_back();
    }
    uint8_t have = 0;
    for (size_t s : stack) have |= static_cast<uint8_t>(1u << (*spans)[s].attr);
    std::vector<std::pair<size_t, int>> opening;  // (how far it lasts, attr)
    for (int attr : {strong, emphasis}) {
      if (!has(want, attr) || has(have, attr)) continue;
      size_t end = i;
      while (end < n && has(on[end], attr)) ++end;
      opening.emplace_back(end, attr);
    }
    std::stable_sort(opening.begin(), opening.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [end, attr] : opening) {
      stack.push_back(spans->size());
      events->push_back(Event{i, spans->size(), true});
      spans->push_back(Span{attr, i, n, stack.size() == 1});
    }
  }
}

CharClass class_at(std::string_view text, size_t at) {
  // The line's ends count as spaces.
  return at < text.size() ? markdown_class(static_cast<unsigned char>(text[at])) : CharClass::space;
}

// The span whose delimiters at one place would not parse as meant, or npos.
size_t misparsed_span(std::string_view text, const std::vector<Span>& spans,
                      const std::vector<Event>& events) {
  size_t k = 0;
  while (k < events.size()) {
    const size_t at = events[k].at;
    size_t end = k;
    while (end < events.size() && events[end].at == at) ++end;
    // Closes come before opens at one place; the innermost of each is nearest the text.
    size_t first_open = k;
    while (first_open < end && !events[first_open].open) ++first_open;
    const bool closes = first_open > k;
    const bool opens = first_open < end;
    if (closes && opens) return events[end - 1].span;  // a closing and an opening run touch
    const CharClass before = at == 0 ? CharClass::space : class_at(text, at - 1);
    const CharClass after = class_at(text, at);
    const bool left_flanking = after != CharClass::space &&
                               (after != CharClass::punctuation || before != CharClass::other);
    const bool right_flanking = before != CharClass::space &&
                                (before != CharClass::punctuation || after != CharClass::other);
    // A run that could both open and close (inside a word) is read as meant only when
    // it is one span's alone and no other span is open around it.
    const bool alone = end - k == 1 && spans[events[k].span].outermost;
    if (opens && (!left_flanking || (right_flanking && !alone))) return events[end - 1].span;
    if (closes && (!right_flanking || (left_flanking && !alone))) return events[k].span;
    k = end;
  }
  return std::string::npos;
}

}  // namespace

namespace {

uint8_t markdown_bits(const TextStyle& style, const std::array<FontRole, 50>& roles) {
  const Look look = look_of(style, roles);
  return static_cast<uint8_t>((look.strong ? markdown_strong : 0) |
                              (look.underline || look.italic ? markdown_emphasis : 0));
}

// A stretch of the line with one look.
struct LookStretch {
  size_t begin;
  size_t end;
  uint8_t bits;
};

// Room for a line's stretches, used again line after line.
std::vector<LookStretch> stretches;

bool is_space(std::string_view text, size_t at) {
  return markdown_class(static_cast<unsigned char>(text[at])) == CharClass::space;
}

// The fast way, for a line whose styled stretches each have one look and, their end
// spaces moved out, stand apart: each is written between its delimiters when they can
// open and close where they stand, plain otherwise. False for any other line.
bool append_separate_stretches(std::string_view text, bool line_start, std::string* out) {
  // Spaces at the ends go out of each styled stretch; then no two may touch.
  size_t last_end = 0;
  bool any_before = false;
  for (LookStretch& s : stretches) {
    if (s.bits == 0) continue;
    if (s.bits == (markdown_strong | markdown_emphasis)) return false;
    while (s.begin < s.end && is_space(text, s.begin)) ++s.begin;
    while (s.end > s.begin && is_space(text, s.end - 1)) --s.end;
    if (s.begin == s.end) {
      s.bits = 0;
      continue;
    }
    if (any_before && s.begin <= last_end) return false;
    any_before = true;
    last_end = s.end;
  }
  const auto class_at = [&](size_t at) {
    return at < text.size() ? markdown_class(static_cast<unsigned char>(text[at]))
                            : CharClass::space;
  };
  const size_t escape_at = line_start ? markdown_line_start_escape(text) : std::string::npos;
  const auto append_text = [&](size_t from, size_t to) {
    if (escape_at >= from && escape_at < to) {
      append_markdown_inline(text.substr(from, escape_at - from), out);
      *out += '\\';
      *out += utf8_char(static_cast<unsigned char>(text[escape_at]));
      from = escape_at + 1;
    }
    append_markdown_inline(text.substr(from, to - from), out);
  };
  size_t at = 0;
  for (const LookStretch& s : stretches) {
    if (s.bits == 0) continue;
    const CharClass open_before = s.begin == 0 ? CharClass::space : class_at(s.begin - 1);
    const CharClass open_after = class_at(s.begin);
    const bool opens = open_after != CharClass::space &&
                       (open_after != CharClass::punctuation || open_before != CharClass::other);
    const CharClass close_before = class_at(s.end - 1);
    const CharClass close_after = class_at(s.end);
    const bool closes = close_before != CharClass::space &&
                        (close_before != CharClass::punctuation || close_after != CharClass::other);
    if (!opens || !closes) continue;
    const char* delimiter = s.bits == markdown_strong ? "**" : "*";
    append_text(at, s.begin);
    *out += delimiter;
    append_text(s.begin, s.end);
    *out += delimiter;
    at = s.end;
  }
  append_text(at, text.size());
  return true;
}

}  // namespace

std::string markdown_styled_line_by_rule(const StyledText& line,
                                         const std::array<FontRole, 50>& roles, bool line_start) {
  std::vector<uint8_t> looks(line.text.size(), 0);
  line.each_run([&](size_t begin, size_t end, const TextStyle& style) {
    std::fill(looks.begin() + static_cast<std::ptrdiff_t>(begin),
              looks.begin() + static_cast<std::ptrdiff_t>(end), markdown_bits(style, roles));
  });
  return markdown_inline(line.text, std::move(looks), line_start).text;
}

void append_markdown_styled_line(const StyledText& line, const std::array<FontRole, 50>& roles,
                                 std::string* out, bool line_start) {
  stretches.clear();
  line.each_run([&](size_t begin, size_t end, const TextStyle& style) {
    const uint8_t bits = markdown_bits(style, roles);
    if (!stretches.empty() && stretches.back().bits == bits) {
      stretches.back().end = end;
    } else {
      stretches.push_back(LookStretch{begin, end, bits});
    }
  });
  if (!append_separate_stretches(line.text, line_start, out)) {
    *out += markdown_styled_line_by_rule(line, roles, line_start);
  }
}

std::string markdown_styled_line(const StyledText& line, const std::array<FontRole, 50>& roles,
                                 bool line_start) {
  std::string out;
  append_markdown_styled_line(line, roles, &out, line_start);
  return out;
}

MarkdownInline markdown_inline(std::string_view text, std::vector<uint8_t> on, bool line_start) {
  on.resize(text.size());
  std::vector<Span> spans;
  std::vector<Event> events;
  // Each round leaves out the style of a stretch that would not parse, until all do.
  for (;;) {
    trim_spaces(text, on);
    spans.clear();
    events.clear();
    nest(on, &spans, &events);
    const size_t bad = misparsed_span(text, spans, events);
    if (bad == std::string::npos) break;
    const auto off = static_cast<uint8_t>(~(1u << spans[bad].attr));
    for (size_t k = spans[bad].open; k < spans[bad].close; ++k) on[k] &= off;
  }
  const size_t escape_at = line_start ? markdown_line_start_escape(text) : std::string::npos;
  std::string out;
  size_t next_event = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    for (; next_event < events.size() && events[next_event].at == i; ++next_event) {
      out += spans[events[next_event].span].attr == strong ? "**" : "*";
    }
    if (i == text.size()) break;
    if (text[i] == source_mark) {
      // A character the source wrote beyond the code page: one, in one style.
      const size_t n = character_length(text, i);
      append_markdown_inline(text.substr(i, n), &out);
      i += n - 1;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (i == escape_at || markdown_special(c)) out += '\\';
    out += utf8_char(c);
  }
  return MarkdownInline{std::move(out), std::move(on)};
}
