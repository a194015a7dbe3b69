// Grouping recorded elements into blocks.
#include "export_blocks.h"

#include <algorithm>
#include <map>

#include "export_text.h"

namespace {

using Element = StructureElement;

// Bytes below 0x20 other than a tab, and DEL, count as controls; going through unsigned char keeps
// bytes 0x80 and above as text even where char is signed.
bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

// The text with control characters (tabs aside) left out.
StyledText without_controls(const StyledText& in) {
  StyledText out;
  size_t start = 0;
  for (const StyledText::Run& run : in.runs) {
    std::string kept;
    // Each run covers the bytes from the previous run's end up to its own end, bounded by the
    // text's size; the bytes kept are appended under that run's style, so styles survive while
    // runs shrink.
    for (size_t k = start; k < run.end && k < in.text.size(); ++k) {
      if (!is_control(in.text[k])) kept += in.text[k];
    }
    out.append(kept, run.style);
    start = run.end;
  }
  return out;
}

// Keeps the bytes in [from, to) with their runs' styles: a run covering bytes 2 to 6, sliced from
// 4 to 9, gives bytes 4 and 5 only.
StyledText slice(const StyledText& in, size_t from, size_t to) {
  StyledText out;
  size_t start = 0;
  for (const StyledText::Run& run : in.runs) {
    const size_t a = std::max(start, from);
    const size_t b = std::min(run.end, to);
    if (a < b) out.append(std::string_view(in.text).substr(a, b - a), run.style);
    start = run.end;
  }
  return out;
}

// An empty or all-space text gives its whole length, which is what lets is_blank compare against
// the size.
size_t leading_spaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

bool is_blank(std::string_view text) { return leading_spaces(text) == text.size(); }

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A paragraph line: tabs become spaces, spaces at both ends go.
StyledText paragraph_line(StyledText line) {
  std::replace(line.text.begin(), line.text.end(), '\t', ' ');
  // A line of tabs only is not blank to the caller, but after the replacement first is npos and
  // last + 1 is 0, so slice returns an empty line.
  const size_t first = line.text.find_first_not_of(' ');
  const size_t last = line.text.find_last_not_of(' ');
  return slice(line, first, last + 1);
}

// deeper: more leading spaces than the body indent; had_tab comes from the recorded element, since
// tabs were kept in the text.
struct TextLine {
  StyledText text;  // control characters left out
  bool had_tab = false;
  bool deeper = false;
};

// One block of text lines turned into paragraphs and preformatted blocks.
void split_text_block(const std::vector<TextLine>& lines, size_t indent, std::vector<Block>* out) {
  // Preformatted segments of this text block join each other, and nothing else.
  const size_t first_block = out->size();
  auto add_preformatted = [&](const TextLine& line) {
    if (out->size() == first_block || out->back().kind != Block::preformatted) {
      out->push_back(Block{});
      out->back().kind = Block::preformatted;
    }
    // Only the body indent is cut: with an indent of 4, a line with 8 leading spaces keeps 4 of
    // them.
    const size_t cut = std::min(indent, leading_spaces(line.text.text));
    out->back().lines.push_back(slice(line.text, cut, line.text.text.size()));
  };
  size_t k = 0;
  while (k < lines.size()) {
    // A single deeper line that is followed by a body line, and not preceded by a deeper one, is a
    // paragraph's indented first line, not preformatted text: deeper flags [yes, no, no] give one
    // paragraph of three lines.
    const bool first_line_indent = lines[k].deeper && k + 1 < lines.size() &&
                                   !lines[k + 1].deeper && (k == 0 || !lines[k - 1].deeper);
    if (lines[k].deeper && !first_line_indent) {
      add_preformatted(lines[k]);
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < lines.size() && !lines[end].deeper) ++end;
    bool columns = false;
    // One line with a tab or aligned columns makes the whole run preformatted, so its columns stay
    // lined up.
    for (size_t j = k; j < end; ++j) {
      columns = columns || lines[j].had_tab || has_aligned_columns(lines[j].text.text);
    }
    if (columns) {
      for (size_t j = k; j < end; ++j) add_preformatted(lines[j]);
    } else {
      Block paragraph;
      paragraph.kind = Block::paragraph;
      for (size_t j = k; j < end; ++j) paragraph.lines.push_back(paragraph_line(lines[j].text));
      out->push_back(std::move(paragraph));
    }
    k = end;
  }
}

// A trailing '.' and a leading '-' are allowed: "3." gives 3 and "-2." gives -2. At most 18
// digits, so the value cannot overflow a long long. On failure *value is left untouched.
bool parse_number(std::string_view number, long long* value) {
  if (!number.empty() && number.back() == '.') number.remove_suffix(1);
  bool negative = false;
  if (!number.empty() && number.front() == '-') {
    negative = true;
    number.remove_prefix(1);
  }
  if (number.empty() || number.size() > 18) return false;
  long long v = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = negative ? -v : v;
  return true;
}

}  // namespace

bool has_aligned_columns(std::string_view line) {
  size_t k = line.find_first_not_of(' ');
  while (k != std::string_view::npos) {
    const size_t gap = line.find(' ', k);
    if (gap == std::string_view::npos) return false;
    const size_t next = line.find_first_not_of(' ', gap);
    if (next == std::string_view::npos) return false;
    const size_t spaces = next - gap;
    // gap - 1 is valid because k points at a non-space and gap lies after it; trailing spaces end
    // the scan with false.
    const char before = line[gap - 1];
    const bool sentence = before == '.' || before == '!' || before == '?' || before == ':';
    if (spaces >= 3 || (spaces == 2 && !sentence)) return true;
    k = next;
  }
  return false;
}

size_t body_indent(const StructuredDocument& document) {
  // The map is ordered by space count and only a strictly larger count replaces the best, so a tie
  // keeps the smaller indent. A leading tab ends the count of spaces.
  std::map<size_t, size_t> counts;
  for (const Element& e : document.elements) {
    if (e.kind != Element::text_line) continue;
    const StyledText text = without_controls(e.text);
    if (!is_blank(text.text)) ++counts[leading_spaces(text.text)];
  }
  size_t best = 0;
  size_t best_count = 0;
  for (const auto& [spaces, count] : counts) {
    if (count > best_count) {
      best = spaces;
      best_count = count;
    }
  }
  return best;
}

std::vector<Block> group_blocks(const StructuredDocument& document) {
  // The indent is taken from the whole document first, because each line's deeper flag is judged
  // against it.
  const size_t indent = body_indent(document);
  std::vector<Block> blocks;
  std::vector<TextLine> pending;  // the text block being gathered
  int16_t pending_margin = 0;
  auto flush = [&] {
    if (!pending.empty()) split_text_block(pending, indent, &blocks);
    pending.clear();
  };
  const std::vector<Element>& elements = document.elements;
  for (size_t k = 0; k < elements.size(); ++k) {
    const Element& e = elements[k];
    switch (e.kind) {
      case Element::text_line: {
        StyledText text = without_controls(e.text);
        if (is_blank(text.text)) {
          flush();
          break;
        }
        // A change of left margin ends the text block even without a blank line between.
        if (!pending.empty() && e.left_margin != pending_margin) flush();
        pending_margin = e.left_margin;
        const bool deeper = leading_spaces(text.text) > indent;
        pending.push_back(TextLine{std::move(text), e.had_tab, deeper});
        break;
      }
      case Element::heading: {
        flush();
        Block heading;
        heading.kind = Block::heading;
        heading.level = e.level;
        heading.number = e.number;
        heading.text = trimmed(e.number + e.text.text);
        blocks.push_back(std::move(heading));
        break;
      }
      case Element::list_entry: {
        flush();
        ListItem item;
        item.number = e.number;
        item.numeric = parse_number(trimmed(e.number), &item.value);
        item.text = trimmed(e.text.text);
        Block* list = blocks.empty() ? nullptr : &blocks.back();
        // A list continues only when both numbers are integers and go up by one: "3." after "2."
        // joins it, "5." after "3." starts a new list. A list block always holds an item, since
        // one is pushed right after it is made.
        const bool continues = list != nullptr && list->kind == Block::list &&
                               list->items.back().numeric && item.numeric &&
                               item.value == list->items.back().value + 1;
        if (!continues) {
          blocks.push_back(Block{});
          blocks.back().kind = Block::list;
        }
        blocks.back().items.push_back(std::move(item));
        break;
      }
      case Element::raw_block: {
        flush();
        Block raw;
        raw.kind = Block::raw;
        raw.raw_lines = printed_lines(e.raw);
        blocks.push_back(std::move(raw));
        break;
      }
      case Element::page_break:
        flush();
        blocks.push_back(Block{});
        blocks.back().kind = Block::page_break;
        break;
    }
  }
  // Text lines at the end of the document are still pending here.
  flush();
  return blocks;
}
