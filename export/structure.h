// The structure of a document as the formatter reads it: its headings, list entries,
// text lines with the markup and fonts of every character, included printer data and
// the page ends the document asks for. A run that writes Markdown or HTML records it
// while it formats the document as usual, so both outputs come from one reading.
//
// A document may have millions of lines, so the record keeps every element's bytes in
// one store and hands out views of them.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tagged_line.h"

// What one character of text looks like: the markups that decorated it (mark_bsbe,
// mark_bold, mark_underline) and the fonts switched on around it.
struct TextStyle {
  uint8_t marks = 0;   // mark_bsbe | mark_bold | mark_underline
  uint64_t fonts = 0;  // bit k: font k is switched on (its on codes came last)
  bool operator==(const TextStyle&) const = default;
};

// The characters of a text up to `end` (from the end of the run before) in one style.
struct StyledRun {
  size_t end;
  TextStyle style;
};

// Code page 437 text with the style of each character, run by run; characters after
// the last run (all of them when there is none) are plain. The text may be a part of
// the text the runs were made for, from `offset` on.
struct StyledText {
  using Run = StyledRun;
  std::string_view text;
  std::span<const StyledRun> runs;
  size_t offset = 0;  // where `text` starts in the text the runs count in

  // The style of the character at `at`.
  TextStyle style_at(size_t at) const;
  // The characters from `from` up to `to`.
  StyledText slice(size_t from, size_t to) const {
    return StyledText{text.substr(from, to - from), runs, offset + from};
  }
  // Calls f(begin, end, style) for each stretch of the text in one style, in order.
  template <typename F>
  void each_run(F f) const {
    size_t at = 0;
    for (const StyledRun& run : runs) {
      if (at >= text.size()) return;
      if (run.end <= offset + at) continue;
      const size_t end = std::min(run.end - offset, text.size());
      f(at, end, run.style);
      at = end;
    }
    if (at < text.size()) f(at, text.size(), TextStyle{});
  }
  // True when no character has a style.
  bool plain() const {
    bool styled = false;
    each_run(
        [&](size_t, size_t, const TextStyle& style) { styled = styled || style != TextStyle{}; });
    return !styled;
  }
};

// What a font of the font file does on paper, told by its on codes.
enum class FontRole : uint8_t {
  none,       // no codes, or codes the printer prints nothing special for
  bold,       // emphasized or double-strike
  italic,     // italic
  underline,  // underline
  other,      // anything else (condensed, double width, a typeface)
};

// One element of the document, as a view into the record.
struct StructureElement {
  enum Kind : uint8_t {
    text_line,       // a text line as printed
    heading,         // ".hl"
    list_entry,      // ".le"
    raw_block,       // the bytes of an ".include" file
    page_break,      // ".pg", a text line that starts with a form feed, around ".include"
    contents_entry,  // ".dump": an entry of the contents that is no heading
  };
  Kind kind = text_line;
  uint8_t level = 0;        // heading: 1 to 10
  bool had_tab = false;     // text line: the line as read held a tab
  int16_t left_margin = 0;  // the left margin it was printed with
  std::string_view number;  // heading ("2.1."), list entry ("3."): the number as printed
  // text line: the text as printed, printer codes left out; heading and list entry:
  // the text after the number, as printed (nothing marked up); contents entry: its text.
  StyledText text;
  std::string_view raw;   // raw block: the file's bytes as the printer run copied them
  std::string_view name;  // raw block: the file's name as the document gives it
};

class StructuredDocument {
  struct Record {
    StructureElement::Kind kind;
    uint8_t level;
    bool had_tab;
    int16_t left_margin;
    uint32_t head_size;  // the number (or the file's name) before the text in the store
    size_t begin;        // of the head in the store
    size_t size;         // of the text after the head
    size_t runs_begin;
    size_t runs_count;
  };

 public:
  StructuredDocument() = default;
  StructuredDocument(const StructuredDocument&) = delete;
  StructuredDocument& operator=(const StructuredDocument&) = delete;

  // The elements in document order, each made on demand.
  class Elements {
   public:
    explicit Elements(const StructuredDocument& document) : document_(document) {}
    size_t size() const { return document_.records_.size(); }
    bool empty() const { return size() == 0; }
    StructureElement operator[](size_t i) const { return document_.element(i); }
    StructureElement front() const { return (*this)[0]; }
    StructureElement back() const { return (*this)[size() - 1]; }

    class Iterator {
     public:
      Iterator(const StructuredDocument& document, size_t i) : document_(&document), i_(i) {}
      StructureElement operator*() const { return document_->element(i_); }
      Iterator& operator++() {
        ++i_;
        return *this;
      }
      bool operator==(const Iterator& other) const { return i_ == other.i_; }

     private:
      const StructuredDocument* document_;
      size_t i_;
    };
    Iterator begin() const { return Iterator(document_, 0); }
    Iterator end() const { return Iterator(document_, size()); }

   private:
    const StructuredDocument& document_;
  };
  const Elements elements{*this};

  // The running header above the document's first printed line, every "#" left out,
  // spaces trimmed; the header lines that hold text joined by " - ". Empty when no
  // header line holds text.
  std::string title;
  bool title_taken = false;
  std::string document_name;  // as named on the command line; empty for none
  std::string language;       // the language the text is written in (--lang); empty: unsaid
  std::array<FontRole, 50> font_roles{};

  // Recording: an element is added with its head (the number of a heading or list
  // entry, the name of a raw block), then its text is appended piece by piece.
  void add(StructureElement::Kind kind, std::string_view head = {}, uint8_t level = 0,
           int16_t margin = 0, bool had_tab = false) {
    records_.push_back(Record{kind, level, had_tab, margin, static_cast<uint32_t>(head.size()),
                              store_.size(), 0, runs_.size(), 0});
    if (!head.empty()) store_.append(head);
  }
  void append(std::string_view text, TextStyle style = {}) {
    if (text.empty()) return;
    if (style != TextStyle{}) {
      append_styled(text, style);
      return;
    }
    // Plain characters after the last run need none.
    store_.append(text);
    records_.back().size += text.size();
  }
  // The last element, a text line, held a tab as read.
  void note_tab() { records_.back().had_tab = true; }
  // Of the last element (there must be one): its kind, and its text (a raw block's
  // bytes).
  StructureElement::Kind last_kind() const { return records_.back().kind; }
  std::string_view last_text() const {
    const Record& record = records_.back();
    return std::string_view(store_.data() + record.begin + record.head_size, record.size);
  }
  // The elements written out: gone, their room kept for the next ones.
  void clear_elements();
  // Bytes held for the elements.
  size_t bytes_held() const { return store_.size(); }

 private:
  StructureElement element(size_t i) const;
  void append_styled(std::string_view text, TextStyle style);

  std::vector<Record> records_;
  std::string store_;
  std::vector<StyledRun> runs_;
};
