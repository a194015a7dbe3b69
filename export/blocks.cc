// Grouping recorded elements into blocks.
#include "blocks.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "characters.h"
#include "pc/code_page.h"
#include "recorder.h"
#include "source_text.h"

namespace {

using Element = StructureElement;

bool is_control(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

// What a line holds that the grouping looks at more closely: a control character
// (other than a tab), and two spaces in a row.
struct LineBytes {
  bool control = false;
  bool two_spaces = false;
};

LineBytes line_bytes(std::string_view text) {
  // No branch per byte: a document's lines pass here once each.
  bool control = false;
  bool two_spaces = false;
  bool after_space = false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    control |= (u < 0x20 && u != '\t') || u == 0x7F;
    two_spaces |= after_space && c == ' ';
    after_space = c == ' ';
  }
  return LineBytes{control, two_spaces};
}

size_t leading_spaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? text.size() : first;
}

// Leading spaces and blankness once control characters are left out.
size_t leading_spaces_without_controls(std::string_view text, bool* blank) {
  size_t spaces = 0;
  for (char c : text) {
    if (c == ' ') {
      ++spaces;
    } else if (!is_control(c)) {
      *blank = false;
      return spaces;
    }
  }
  *blank = true;
  return spaces;
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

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

namespace {

// Characters of recorded text, right-hand spaces left out: a character as the source
// wrote it counts once.
size_t text_length(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return 0;
  size_t count = 0;
  for (size_t k = 0; k <= end; k += character_length(text, k)) ++count;
  return count;
}

}  // namespace

size_t text_width(const StructuredDocument& document) {
  std::vector<size_t> lengths;
  for (const Element& e : document.elements) {
    if (e.kind != Element::text_line) continue;
    const size_t length = text_length(e.text.text);
    if (length == 0) continue;
    lengths.push_back(length);
    if (lengths.size() == lines_before_parts) break;
  }
  if (lengths.empty()) return 0;
  const size_t outliers = lengths.size() < 20 ? 1 : lengths.size() / 20;
  const size_t at = std::min(outliers, lengths.size() - 1);
  std::nth_element(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(at),
                   lengths.end(), std::greater<>());
  return lengths[at];
}

bool line_was_wrapped(std::string_view line, std::string_view next, size_t width) {
  if (width == 0) return true;
  const size_t first = next.find_first_not_of(' ');
  if (first == std::string_view::npos) return true;
  size_t end = next.find(' ', first);
  if (end == std::string_view::npos) end = next.size();
  return text_length(line) + 1 + text_length(next.substr(first, end - first)) > width;
}

std::vector<Gap> column_gaps(std::string_view line) {
  std::vector<Gap> gaps;
  size_t spaces = 0;   // spaces just before
  char before = 0;     // the character before them
  bool words = false;  // a word came before them
  size_t column = 0;
  for (size_t k = 0; k < line.size(); k += character_length(line, k), ++column) {
    if (line[k] == ' ') {
      ++spaces;
      continue;
    }
    // Two spaces after a sentence or a comma are typing, not a column.
    const bool typing = spaces == 2 && std::strchr(".!?:,;", before) != nullptr && before != 0;
    if (words && spaces >= 2 && !typing) gaps.push_back(Gap{column - spaces, column});
    words = true;
    spaces = 0;
    before = line[k];
  }
  return gaps;
}

size_t byte_of_column(std::string_view line, size_t column) {
  size_t k = 0;
  for (; k < line.size() && column > 0; --column) k += character_length(line, k);
  return std::min(k, line.size());
}

bool justified(const std::vector<std::string_view>& lines) {
  if (lines.size() < 3) return false;
  const size_t length = text_length(lines[0]);
  for (size_t j = 0; j + 1 < lines.size(); ++j) {
    const std::string_view line = lines[j];
    if (text_length(line) != length) return false;
    size_t run = 0;
    for (char c : line.substr(std::min(line.size(), line.find_first_not_of(' ')))) {
      run = c == ' ' ? run + 1 : 0;
      if (run > 3) return false;
    }
  }
  return true;
}

size_t bullet_at(std::string_view line, size_t indent) {
  const std::string_view rest = line.substr(std::min(indent, line.size()));
  if (rest.size() >= 2 && (rest[0] == '-' || rest[0] == '*' || rest[0] == 'o') && rest[1] == ' ') {
    return 2;
  }
  // A bullet the printer's code page has, or one the source wrote as itself.
  const char32_t c = printer_code_page().unicode(static_cast<uint8_t>(rest.empty() ? 0 : rest[0]));
  if (rest.size() >= 2 && rest[0] != source_mark && (c == 0x2219 || c == 0xB7 || c == 0x25A0) &&
      rest[1] == ' ') {
    return 2;
  }
  std::string_view source;
  const size_t n = rest.empty() ? 0 : marked_character(rest, 0, &source);
  if (n > 0 && n < rest.size() && rest[n] == ' ' &&
      (source == "\u2022" || source == "\u25E6" || source == "\u2023" || source == "\u00B7")) {
    return n + 1;
  }
  return 0;
}

// The first character of UTF-8 text (0 for none).
char32_t utf8_first(std::string_view utf8) {
  if (utf8.empty()) return 0;
  const auto lead = static_cast<uint8_t>(utf8[0]);
  const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  char32_t c = n == 1 ? lead : lead & (0x7F >> n);
  for (size_t k = 1; k < n && k < utf8.size(); ++k) {
    c = (c << 6) | (static_cast<uint8_t>(utf8[k]) & 0x3F);
  }
  return c;
}

bool has_drawing(std::string_view text) {
  const CodePage& page = printer_code_page();
  for (size_t k = 0; k < text.size();) {
    const size_t n = character_length(text, k);
    // A character the source wrote beyond the code page is looked at as written.
    std::string_view source;
    const char32_t u = n > 1 && marked_character(text, k, &source) > 0
                           ? utf8_first(source)
                           : page.unicode(static_cast<uint8_t>(text[k]));
    if (u >= 0x2500 && u <= 0x259F) return true;
    k += n;
  }
  return false;
}

size_t body_indent(const StructuredDocument& document) {
  std::map<size_t, size_t> counts;
  size_t lines = 0;
  for (const Element& e : document.elements) {
    if (e.kind != Element::text_line) continue;
    bool blank = true;
    const size_t spaces = leading_spaces_without_controls(e.text.text, &blank);
    if (blank) continue;
    ++counts[spaces];
    if (++lines == lines_before_parts) break;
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

// The text with control characters (tabs aside) left out.
StyledText BlockGrouper::without_controls(const StyledText& in) {
  std::string& text = owned_text_.emplace_back();
  std::vector<StyledRun>& runs = owned_runs_.emplace_back();
  in.each_run([&](size_t begin, size_t end, const TextStyle& style) {
    for (size_t k = begin; k < end; ++k) {
      if (in.text[k] == source_mark) {
        // A character as the source wrote it is kept whole.
        const size_t n = character_length(in.text, k);
        text.append(in.text.substr(k, n));
        k += n - 1;
      } else if (!is_control(in.text[k])) {
        text += in.text[k];
      }
    }
    if (runs.empty() || runs.back().end < text.size())
      runs.push_back(StyledRun{text.size(), style});
  });
  return StyledText{text, runs, 0};
}

// A paragraph line: tabs become spaces, spaces at both ends go.
StyledText BlockGrouper::paragraph_line(const StyledText& in) {
  StyledText line = in;
  if (line.text.find('\t') != std::string_view::npos) {
    std::string& text = owned_text_.emplace_back(line.text);
    std::replace(text.begin(), text.end(), '\t', ' ');
    line.text = text;
  }
  const size_t first = line.text.find_first_not_of(' ');
  const size_t last = line.text.find_last_not_of(' ');
  return line.slice(first, last + 1);
}

void BlockGrouper::add_preformatted(const PendingLine& line, const BlockSink& sink) {
  if (text_block_.kind != Block::preformatted) {
    if (!text_block_.lines.empty()) sink(text_block_);
    text_block_.lines.clear();
    text_block_.kind = Block::preformatted;
  }
  const size_t cut = std::min(indent_, leading_spaces(line.text.text));
  text_block_.lines.push_back(line.text.slice(cut, line.text.text.size()));
}

bool BlockGrouper::aligned_rows(const std::vector<PendingLine>& lines, size_t from, size_t to,
                                size_t* begin, size_t* end) {
  // The gaps between words, line by line, and how many lines have a gap at each place
  // (columns aligned left or right share the places between them).
  std::vector<std::vector<Gap>> gaps(to - from);
  std::map<size_t, size_t> sharing;
  for (size_t j = from; j < to; ++j) {
    if (!lines[j].two_spaces) continue;
    gaps[j - from] = column_gaps(lines[j].text.text);
    for (const Gap& gap : gaps[j - from]) {
      for (size_t at = gap.begin; at < gap.end; ++at) ++sharing[at];
    }
  }
  size_t column = 0, count = 0;
  for (const auto& [at, n] : sharing) {
    if (n > count) {
      column = at;
      count = n;
    }
  }
  if (count < 2) return false;
  size_t first = to, last = from;
  for (size_t j = from; j < to; ++j) {
    const std::vector<Gap>& g = gaps[j - from];
    if (std::none_of(g.begin(), g.end(), [column](const Gap& gap) {
          return gap.begin <= column && column < gap.end;
        })) {
      continue;
    }
    first = std::min(first, j);
    last = j;
  }
  // The column runs through the rows: two thirds of them at least share it.
  if (3 * count < 2 * (last - first + 1)) return false;
  // Justified lines (all but the last of one length, gaps of at most three spaces)
  // meet in a column only by chance.
  std::vector<std::string_view> texts;
  for (size_t j = from; j < to; ++j) texts.push_back(lines[j].text.text);
  if (justified(texts)) return false;
  *begin = first;
  *end = last + 1;
  return true;
}

bool BlockGrouper::paragraphs_by_indent(const std::vector<PendingLine>& lines) const {
  if (lines.size() < 3) return false;
  const size_t indent = leading_spaces(lines[0].text.text);
  size_t body = indent;
  for (const PendingLine& line : lines) body = std::min(body, leading_spaces(line.text.text));
  // The first line indented, the second not: a first-line indent, which the others
  // then follow. One of the two indents is the document's most frequent one (lines all
  // deeper than the body are code).
  if (body == indent || (body != indent_ && indent != indent_) ||
      leading_spaces(lines[1].text.text) != body) {
    return false;
  }
  for (const PendingLine& line : lines) {
    const size_t spaces = leading_spaces(line.text.text);
    if (line.had_tab || (spaces != indent && spaces != body)) return false;
  }
  return true;
}

bool BlockGrouper::bullets_begin(const std::vector<PendingLine>& lines, size_t at) {
  int count = 0;
  for (size_t k = at; k < lines.size() && count < 2; ++k) {
    const std::string_view text = lines[k].text.text;
    const size_t indent = leading_spaces(text);
    if (bullet_at(text, indent) != 0) {
      ++count;
    } else if (k == at || indent <= leading_spaces(lines[at].text.text)) {
      break;
    }
  }
  return count == 2;
}

size_t BlockGrouper::add_bullets(const std::vector<PendingLine>& lines, size_t from,
                                 const BlockSink& sink) {
  if (!bullets_begin(lines, from)) return from;
  std::vector<size_t> indents;  // of the bullets, outermost first
  std::vector<Bullet> bullets;
  size_t k = from;
  for (; k < lines.size(); ++k) {
    const std::string_view text = lines[k].text.text;
    const size_t indent = leading_spaces(text);
    const size_t bullet = bullet_at(text, indent);
    if (bullet == 0) {
      // A line indented past the last bullet goes on with its text.
      if (bullets.empty() || indent <= indents.back()) break;
      bullets.back().lines.push_back(paragraph_line(lines[k].text));
      continue;
    }
    while (!indents.empty() && indent < indents.back()) indents.pop_back();
    if (indents.empty() || indent > indents.back()) indents.push_back(indent);
    Bullet& item = bullets.emplace_back();
    item.depth = static_cast<int>(indents.size()) - 1;
    item.lines.push_back(paragraph_line(lines[k].text.slice(indent + bullet, text.size())));
  }
  if (bullets.size() < 2) return from;
  if (!text_block_.lines.empty()) sink(text_block_);
  text_block_.lines.clear();
  other_.kind = Block::bullets;
  other_.bullet_items = std::move(bullets);
  sink(other_);
  other_.bullet_items.clear();
  return k;
}

void BlockGrouper::add_table(const std::vector<PendingLine>& lines, size_t from, size_t to,
                             const BlockSink& sink) {
  if (!text_block_.lines.empty()) sink(text_block_);
  text_block_.lines.clear();
  const size_t cut = std::min(indent_, leading_spaces(lines[from].text.text));
  std::map<size_t, size_t> sharing;  // lines with a gap at each place
  std::vector<size_t> lengths;       // of the rows, in characters
  for (size_t j = from; j < to; ++j) {
    const std::string_view text = lines[j].text.text;
    text_block_.lines.push_back(
        lines[j].text.slice(std::min(cut, leading_spaces(text)), text.size()));
    lengths.push_back(text_length(text_block_.lines.back().text));
    for (const Gap& gap : column_gaps(text_block_.lines.back().text)) {
      for (size_t at = gap.begin; at < gap.end; ++at) ++sharing[at];
    }
  }
  // A column starts after each run of places where every row has a gap or has ended
  // (a gutter), so that columns aligned right are cut whole too.
  text_block_.kind = Block::table;
  text_block_.columns.clear();
  size_t run_end = 0;
  bool in_run = false;
  for (const auto& [at, n] : sharing) {
    size_t ended = 0;
    for (size_t length : lengths) ended += length <= at ? 1 : 0;
    const bool gutter = n + ended == lengths.size();
    if (gutter && in_run && at == run_end) {
      run_end = at + 1;
      continue;
    }
    if (in_run) text_block_.columns.push_back(run_end);
    in_run = gutter;
    run_end = at + 1;
  }
  if (in_run) text_block_.columns.push_back(run_end);
  sink(text_block_);
  text_block_.lines.clear();
  text_block_.columns.clear();
  text_block_.kind = Block::paragraph;
}

// Lines [from, to) of the text block gathered, as a paragraph.
void BlockGrouper::add_paragraph(const std::vector<PendingLine>& lines, size_t from, size_t to,
                                 const BlockSink& sink) {
  if (!text_block_.lines.empty()) sink(text_block_);
  text_block_.lines.clear();
  text_block_.kind = Block::paragraph;
  text_block_.breaks.clear();
  for (size_t j = from; j < to; ++j) {
    text_block_.lines.push_back(paragraph_line(lines[j].text));
    if (j + 1 < to) {
      text_block_.breaks.push_back(
          !line_was_wrapped(lines[j].text.text, lines[j + 1].text.text, width_));
    }
  }
  sink(text_block_);
  text_block_.lines.clear();
  text_block_.breaks.clear();
}

// The text block gathered, turned into paragraphs and preformatted blocks. Preformatted
// segments of one text block join each other, and nothing else.
void BlockGrouper::flush_text(const BlockSink& sink) {
  group_pending(sink);
  send_entries(sink);
}

void BlockGrouper::send_entries(const BlockSink& sink) {
  for (const Block& entry : entries_) sink(entry);
  entries_.clear();
}

void BlockGrouper::group_pending(const BlockSink& sink) {
  const std::vector<PendingLine>& lines = pending_;
  text_block_.lines.clear();
  text_block_.kind = Block::paragraph;
  // Paragraphs told apart by first-line indents alone: each indented line starts one.
  if (paragraphs_by_indent(lines)) {
    const size_t indent = leading_spaces(lines[0].text.text);
    size_t from = 0;
    for (size_t j = 1; j <= lines.size(); ++j) {
      if (j < lines.size() && leading_spaces(lines[j].text.text) != indent) continue;
      add_paragraph(lines, from, j, sink);
      from = j;
    }
    pending_.clear();
    return;
  }
  size_t k = 0;
  while (k < lines.size()) {
    if (const size_t after = add_bullets(lines, k, sink); after > k) {
      k = after;
      continue;
    }
    const bool first_line_indent = lines[k].deeper && k + 1 < lines.size() &&
                                   !lines[k + 1].deeper && (k == 0 || !lines[k - 1].deeper);
    if (lines[k].deeper && !first_line_indent) {
      add_preformatted(lines[k], sink);
      ++k;
      continue;
    }
    size_t end = k + 1;
    while (end < lines.size() && !lines[end].deeper && !bullets_begin(lines, end)) ++end;
    // Layout that carries meaning makes lines preformatted: a tab, drawing, indentation
    // that varies, columns aligned through the lines. Lines before and after aligned
    // columns (a caption) stay a paragraph.
    const size_t body = first_line_indent ? k + 1 : k;  // the lines after an indent
    bool layout = false;
    for (size_t j = k; j < end && !layout; ++j) {
      layout = lines[j].had_tab || has_drawing(lines[j].text.text) ||
               (j >= body &&
                leading_spaces(lines[j].text.text) != leading_spaces(lines[body].text.text));
    }
    size_t rows_begin = end, rows_end = end;
    if (!layout && aligned_rows(lines, k, end, &rows_begin, &rows_end)) {
      if (rows_begin > k) add_paragraph(lines, k, rows_begin, sink);
      add_table(lines, rows_begin, rows_end, sink);
      if (rows_end < end) add_paragraph(lines, rows_end, end, sink);
    } else if (layout) {
      for (size_t j = k; j < end; ++j) add_preformatted(lines[j], sink);
    } else {
      add_paragraph(lines, k, end, sink);
    }
    k = end;
  }
  if (!text_block_.lines.empty()) sink(text_block_);
  text_block_.lines.clear();
  pending_.clear();
}

void BlockGrouper::flush_list(const BlockSink& sink) {
  if (!list_.items.empty()) sink(list_);
  list_.items.clear();
  send_entries(sink);
}

void BlockGrouper::group(const StructuredDocument& part, const BlockSink& sink) {
  if (!indent_known_) {
    indent_ = body_indent(part);
    indent_known_ = true;
  }
  owned_text_.clear();
  owned_runs_.clear();
  list_.kind = Block::list;
  after_entry_ = false;  // a part begins with no list
  for (const Element& e : part.elements) {
    if (e.kind == Element::text_line) {
      bool blank = true;
      const size_t spaces = leading_spaces_without_controls(e.text.text, &blank);
      if (blank) {
        after_entry_ = false;
        if (!pending_.empty()) flush_text(sink);
        continue;
      }
      // A deeper line right after a list entry goes on with the entry's text.
      if (after_entry_ && !list_.items.empty() && spaces > indent_) {
        StyledText text = line_bytes(e.text.text).control ? without_controls(e.text) : e.text;
        send_entries(sink);
        list_.items.back().more.push_back(paragraph_line(text));
        continue;
      }
      after_entry_ = false;
      flush_list(sink);
      if (!pending_.empty() && e.left_margin != pending_margin_) flush_text(sink);
      pending_margin_ = e.left_margin;
      LineBytes bytes = line_bytes(e.text.text);
      StyledText text = e.text;
      if (bytes.control) {
        text = without_controls(e.text);
        bytes = line_bytes(text.text);
      }
      send_entries(sink);
      pending_.push_back(PendingLine{text, e.had_tab, spaces > indent_, bytes.two_spaces});
      continue;
    }
    // A contents entry marks a place and ends no block: it goes out before the block it
    // stands in, after the one it follows.
    if (e.kind == Element::contents_entry) {
      Block& entry = entries_.emplace_back();
      entry.kind = Block::contents_entry;
      entry.text = std::string(trimmed(e.text.text));
      if (pending_.empty() && list_.items.empty()) send_entries(sink);
      continue;
    }
    if (!pending_.empty()) flush_text(sink);
    if (e.kind == Element::list_entry) {
      ListItem item;
      item.number = e.number;
      item.numeric = parse_number(trimmed(e.number), &item.value);
      item.text = trimmed(e.text.text);
      const bool continues = !list_.items.empty() && list_.items.back().numeric && item.numeric &&
                             item.value == list_.items.back().value + 1;
      if (!continues) flush_list(sink);
      send_entries(sink);
      list_.items.push_back(item);
      after_entry_ = true;
      continue;
    }
    after_entry_ = false;
    flush_list(sink);
    other_.kind = Block::page_break;
    switch (e.kind) {
      case Element::heading:
        other_.kind = Block::heading;
        other_.level = e.level;
        other_.number = e.number;
        other_.text.assign(e.number);
        other_.text.append(e.text.text);
        other_.text = std::string(trimmed(other_.text));
        // Control characters are left out of text: at the end, the spaces before them
        // end it. (A character the source wrote beyond the code page ends in UTF-8.)
        while (!other_.text.empty() && (static_cast<unsigned char>(other_.text.back()) <= ' ' ||
                                        other_.text.back() == 0x7F)) {
          other_.text.pop_back();
        }
        break;
      case Element::raw_block:
        other_.kind = Block::raw;
        other_.raw_lines = printed_lines(e.raw);
        break;
      default:
        break;
    }
    sink(other_);
  }
  if (!pending_.empty()) flush_text(sink);
  flush_list(sink);
}

void group_blocks(const StructuredDocument& document, const BlockSink& sink) {
  BlockGrouper grouper;
  grouper.group(document, sink);
}
