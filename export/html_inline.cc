// Styled text as HTML.
#include "html_inline.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "characters.h"
#include "looks.h"
#include "source_text.h"

namespace {

// Tags of styled text: strong, u, em, then a span per font of role other.
constexpr size_t tag_count = 3 + 50;
using Tags = std::bitset<tag_count>;

Tags tags_of(const TextStyle& style, const std::array<FontRole, 50>& roles) {
  const Look look = look_of(style, roles);
  Tags tags;
  tags[0] = look.strong;
  tags[1] = look.underline;
  tags[2] = look.italic;
  for (uint64_t fonts = look.other_fonts; fonts != 0; fonts &= fonts - 1) {
    tags[3 + static_cast<size_t>(__builtin_ctzll(fonts))] = true;
  }
  return tags;
}

void append_open_tag(size_t tag, std::string& out) {
  static const char* const fixed[] = {"<strong>", "<u>", "<em>"};
  if (tag < 3) {
    out += fixed[tag];
    return;
  }
  out += "<span class=\"font-";
  out += std::to_string(tag - 3);
  out += "\">";
}

void append_close_tag(size_t tag, std::string& out) {
  static const char* const fixed[] = {"</strong>", "</u>", "</em>"};
  out += tag < 3 ? fixed[tag] : "</span>";
}

// Styled text with its tags properly nested: where a tag ends, the tags opened inside
// it close too and open again; of tags opening together the longer lasting is outside.
}  // namespace

void append_styled_html_by_rule(const StyledText& line, const std::array<FontRole, 50>& roles,
                                std::string& out) {
  const std::string_view text = line.text;
  std::vector<Tags> on(text.size());
  line.each_run([&](size_t begin, size_t end, const TextStyle& style) {
    const Tags tags = tags_of(style, roles);
    for (size_t k = begin; k < end; ++k) on[k] = tags;
  });
  std::vector<size_t> stack;
  for (size_t i = 0; i <= text.size(); ++i) {
    const Tags want = i < text.size() ? on[i] : Tags();
    size_t keep = 0;
    while (keep < stack.size() && want[stack[keep]]) ++keep;
    while (stack.size() > keep) {
      append_close_tag(stack.back(), out);
      stack.pop_back();
    }
    Tags have;
    for (size_t tag : stack) have[tag] = true;
    std::vector<std::pair<size_t, size_t>> opening;  // (how far it lasts, tag)
    for (size_t tag = 0; tag < tag_count; ++tag) {
      if (!want[tag] || have[tag]) continue;
      size_t end = i;
      while (end < text.size() && on[end][tag]) ++end;
      opening.emplace_back(end, tag);
    }
    std::stable_sort(opening.begin(), opening.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [end, tag] : opening) {
      append_open_tag(tag, out);
      stack.push_back(tag);
    }
    if (i < text.size()) {
      // A character the source wrote beyond the code page is one, in one style.
      const size_t n = character_length(text, i);
      append_html_escaped(text.substr(i, n), true, &out);
      i += n - 1;
    }
  }
}

namespace {

// A stretch of the line with at most one tag: its number, or no_tag.
constexpr size_t no_tag = tag_count;
struct TaggedStretch {
  size_t begin;
  size_t end;
  size_t tag;
};

// The one tag of a style, no_tag for none, or tag_count + 1 when it has more than one.
size_t only_tag(const TextStyle& style, const std::array<FontRole, 50>& roles) {
  const Look look = look_of(style, roles);
  const int count = int{look.strong} + int{look.underline} + int{look.italic} +
                    __builtin_popcountll(look.other_fonts);
  if (count == 0) return no_tag;
  if (count > 1) return tag_count + 1;
  if (look.strong) return 0;
  if (look.underline) return 1;
  if (look.italic) return 2;
  return 3 + static_cast<size_t>(__builtin_ctzll(look.other_fonts));
}

// Room for a line's stretches, used again line after line.
std::vector<TaggedStretch> stretches;

}  // namespace

void append_styled_html(const StyledText& line, const std::array<FontRole, 50>& roles,
                        std::string& out) {
  if (line.plain()) {
    append_html_escaped(line.text, true, &out);
    return;
  }
  // Stretches with the same tags are one; each with at most one tag needs no nesting.
  stretches.clear();
  bool simple = true;
  line.each_run([&](size_t begin, size_t end, const TextStyle& style) {
    const size_t tag = only_tag(style, roles);
    simple = simple && tag <= tag_count;
    if (!stretches.empty() && stretches.back().tag == tag) {
      stretches.back().end = end;
    } else {
      stretches.push_back(TaggedStretch{begin, end, tag});
    }
  });
  if (!simple) {
    append_styled_html_by_rule(line, roles, out);
    return;
  }
  for (const TaggedStretch& stretch : stretches) {
    if (stretch.tag != no_tag) append_open_tag(stretch.tag, out);
    append_html_escaped(line.text.substr(stretch.begin, stretch.end - stretch.begin), true, &out);
    if (stretch.tag != no_tag) append_close_tag(stretch.tag, out);
  }
}
