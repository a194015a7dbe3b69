// The record of the document's structure, built while the run formats it.
#include "recorder.h"

#include <span>
#include <utility>
#include <vector>

#include "fonts.h"
#include "output.h"
#include "page.h"
#include "reader.h"
#include "source_text.h"
#include "tagged_line.h"

namespace {

// Printer output is captured only to be thrown away; past this much it is.
constexpr size_t discard_above = size_t{1} << 20;

// A word of a header line that only separates its pieces: dashes or bars ("-", "--",
// "|"), or a dash the source wrote as itself.
bool separator_word(std::string_view word) {
  std::string_view source;
  if (marked_character(word, 0, &source) == word.size()) {
    return source == "\u2013" || source == "\u2014";
  }
  return word.find_first_not_of("-|") == std::string_view::npos;
}

// The header above the first printed line, as a title: each line that holds text,
// cut into pieces at runs of two or more spaces (padding) and at separating dashes and
// bars; the pieces that hold the page number "#" (with its label: "Page #", "- # -")
// are left out, the others joined by " - ". A line of one character repeated (a rule
// under the title) is no title.
void take_title_now(StructuredDocument& doc) {
  doc.title_taken = true;
  for (const RunningLine& header : header_lines) {
    if (!header.enabled) continue;
    const std::string& text = header.marked.empty() ? header.text : header.marked;
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string_view line =
        std::string_view(text).substr(first, text.find_last_not_of(' ') - first + 1);
    if (line.size() > 1 && line.find_first_not_of(line[0]) == std::string_view::npos) continue;
    std::vector<std::string> pieces(1);
    bool numbered = false;  // the piece being read holds the page number
    auto end_piece = [&] {
      if (numbered || pieces.back().empty()) pieces.back().clear();
      if (!pieces.back().empty()) pieces.emplace_back();
      numbered = false;
    };
    for (size_t k = 0; k < line.size();) {
      if (line[k] == ' ') {
        const size_t next = line.find_first_not_of(' ', k);
        if (next - k >= 2) end_piece();
        k = next;
        continue;
      }
      size_t end = k;
      while (end < line.size() && line[end] != ' ') end += character_length(line, end);
      const std::string_view word = line.substr(k, end - k);
      if (separator_word(word)) {
        end_piece();
      } else {
        if (!pieces.back().empty()) pieces.back() += ' ';
        pieces.back() += word;
        numbered = numbered || word.find('#') != std::string_view::npos;
      }
      k = end;
    }
    end_piece();
    for (const std::string& piece : pieces) {
      if (piece.empty()) continue;
      if (!doc.title.empty()) doc.title += " - ";
      doc.title += piece;
    }
  }
}

bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// What the reader of the printer's language finds in a font's on codes.
class RoleFinder : public qxprint::ReaderSink {
 public:
  FontRole role = FontRole::none;

  void on_print(uint8_t) override { note(FontRole::other); }
  void on_control(uint8_t code) override {
    // NUL and DEL do nothing on paper; any other code changes the printing.
    if (code != 0 && code != 0x7F) note(FontRole::other);
  }
  void on_command(const qxprint::Command& command) override {
    const uint8_t n = command.params.empty() ? 0 : command.params[0];
    switch (command.code) {
      case 'E':  // emphasized
      case 'G':  // double-strike
        note(FontRole::bold);
        return;
      case '4':  // italic
        note(FontRole::italic);
        return;
      case '-':  // underline on (1, 2, '1', '2') or off
        note(n == 1 || n == 2 || n == '1' || n == '2' ? FontRole::underline : FontRole::other);
        return;
      case '!':  // master select
        if ((n & 0x18) != 0) {
          note(FontRole::bold);
        } else if ((n & 0x40) != 0) {
          note(FontRole::italic);
        } else if ((n & 0x80) != 0) {
          note(FontRole::underline);
        } else {
          note(FontRole::other);
        }
        return;
      default:
        note(FontRole::other);
    }
  }
  void on_unknown(uint64_t, const std::string&) override { note(FontRole::other); }
  void on_truncated(uint64_t, const std::string&) override { note(FontRole::other); }

 private:
  // The first thing the codes do that is bold, italic or underline decides; anything
  // else counts only when nothing of those comes.
  void note(FontRole found) {
    if (role == FontRole::none || (role == FontRole::other && found != FontRole::other)) {
      role = found;
    }
  }
};

}  // namespace

FontRole font_role_of(std::string_view on_codes) {
  RoleFinder finder;
  qxprint::Reader reader;
  reader.feed(std::span(reinterpret_cast<const uint8_t*>(on_codes.data()), on_codes.size()),
              finder);
  reader.finish(finder);
  return finder.role;
}

StructureRecorder::StructureRecorder(StructuredDocument& document, std::string* discarded,
                                     PartDone part_done)
    : document_(document), discarded_(discarded), part_done_(std::move(part_done)) {
  // The font file is read before the document: every part is written with its roles.
  for (int k = 0; k < font_count; ++k) {
    if (!font_defined(k)) continue;
    const FontEntry& entry = font_table[static_cast<size_t>(k)];
    document.font_roles[static_cast<size_t>(k)] = font_role_of(std::string_view(
        reinterpret_cast<const char*>(code_pool.data()) + entry.on_start, entry.on_count));
  }
}

void StructureRecorder::take_title() {
  if (!document_.title_taken) take_title_now(document_);
}

// Before an element of `kind` is added: what the last element leaves, now that it is
// complete, is noted, and the elements so far go out as a part when it is time and
// this is a place no block or list goes on over (before a heading; after a blank line
// that follows no list entry; after a page end, such as the one after an included
// file). It is time once the first lines_before_parts non-blank lines are recorded, or
// sooner when the elements hold large_part bytes (included files), so that a run holds
// no more than a part or so whatever the document includes.
void StructureRecorder::before_element(StructureElement::Kind kind) {
  bool after_blank_line = false;
  if (!document_.elements.empty()) {
    const StructureElement::Kind last = document_.last_kind();
    if (last != StructureElement::text_line) {
      after_list_entry_ = last == StructureElement::list_entry;
    } else if (blank(document_.last_text())) {
      after_blank_line = !after_list_entry_;
    } else {
      ++nonblank_lines_;
      after_list_entry_ = false;
    }
  }
  if (!part_done_ || in_raw_block_) return;
  const bool after_page_end =
      !document_.elements.empty() && document_.last_kind() == StructureElement::page_break;
  const bool cut = kind == StructureElement::heading || after_blank_line || after_page_end;
  const size_t held = document_.bytes_held();
  if (cut && held >= part_size && (nonblank_lines_ >= lines_before_parts || held >= large_part)) {
    part_done_(document_);
    document_.clear_elements();
  }
}

void StructureRecorder::add(StructureElement::Kind kind, std::string_view head, uint8_t level,
                            bool had_tab) {
  if (discarded_ != nullptr && !in_raw_block_ && discarded_->size() > discard_above) {
    discarded_->clear();
  }
  before_element(kind);
  goes_on_ = false;
  document_.add(kind, head, level, left_margin, had_tab);
}

void StructureRecorder::text_line(std::string_view printed, const TaggedLine& tags, bool had_tab) {
  take_title();
  // The rest of a line longer than a read is the same line.
  if (goes_on_) {
    goes_on_ = false;
    if (had_tab) document_.note_tab();
  } else {
    add(StructureElement::text_line, {}, 0, had_tab);
  }
  take_tagged_text(printed, tags, document_);
}

void StructureRecorder::numbered_line(int level, std::string_view line, size_t number_length,
                                      std::string_view as_read) {
  take_title();
  add(level == 0 ? StructureElement::list_entry : StructureElement::heading,
      line.substr(0, number_length), static_cast<uint8_t>(level));
  if (line_has_substitutions() && as_read == line.substr(number_length)) {
    std::string marked;
    append_marked_source(as_read, &marked);
    document_.append(marked);
    return;
  }
  document_.append(line.substr(number_length));
}

void StructureRecorder::page_break() { add(StructureElement::page_break); }

void StructureRecorder::contents_entry(std::string_view text) {
  add(StructureElement::contents_entry);
  if (line_has_substitutions()) {
    std::string marked;
    append_marked_source(text, &marked);
    document_.append(marked);
    return;
  }
  document_.append(text);
}

void StructureRecorder::line_cut(bool goes_on) {
  goes_on_ = goes_on && !document_.elements.empty() &&
             document_.last_kind() == StructureElement::text_line;
}

void StructureRecorder::begin_raw_block(std::string_view name) {
  raw_name_.assign(name);
  raw_start_ = output_detail::capture_sink != nullptr ? output_detail::capture_sink->size() : 0;
  in_raw_block_ = true;
}

void StructureRecorder::end_raw_block() {
  add(StructureElement::raw_block, raw_name_);
  const std::string* captured = output_detail::capture_sink;
  if (captured != nullptr && in_raw_block_ && raw_start_ <= captured->size()) {
    document_.append(std::string_view(*captured).substr(raw_start_));
  }
  in_raw_block_ = false;
}
