// The record of a document's structure.
#include "structure.h"

#include <algorithm>

TextStyle StyledText::style_at(size_t at) const {
  // Run ends rise through the record, so the first run ending past the character holds it; with
  // runs ending at 3 and 7, the character at 5 falls in the second; past the last run it is plain.
  auto run = std::upper_bound(runs.begin(), runs.end(), at + offset,
                              [](size_t i, const StyledRun& r) { return i < r.end; });
  return run == runs.end() ? TextStyle{} : run->style;
}

void StructuredDocument::append_styled(std::string_view text, TextStyle style) {
  Record& record = records_.back();
  const size_t before = record.size;
  store_.append(text);
  record.size += text.size();
  const size_t covered = record.runs_count == 0 ? 0 : runs_.back().end;
  // Plain text appended since the last run has no run of its own; a plain run up to `before` keeps
  // the new style off it, e.g. runs ending at 3 and size 5 gives a plain run to 5.
  if (covered < before) {
    runs_.push_back(StyledRun{before, TextStyle{}});
    ++record.runs_count;
  }
  // The same style as the last run lengthens it instead of adding a run.
  if (record.runs_count > 0 && runs_.back().style == style) {
    runs_.back().end = record.size;
    return;
  }
  runs_.push_back(StyledRun{record.size, style});
  ++record.runs_count;
}

StructureElement StructuredDocument::element(size_t i) const {
  const Record& record = records_[i];
  StructureElement element;
  element.kind = record.kind;
  element.level = record.level;
  element.had_tab = record.had_tab;
  element.left_margin = record.left_margin;
  const std::string_view head(store_.data() + record.begin, record.head_size);
  // The text follows the head in the store.
  const std::string_view text(store_.data() + record.begin + record.head_size, record.size);
  // A raw block keeps no runs: its head is the file's name.
  if (record.kind == StructureElement::raw_block) {
    element.name = head;
    element.raw = text;
    return element;
  }
  element.number = head;
  element.text.text = text;
  element.text.runs =
      std::span<const StyledRun>(runs_.data() + record.runs_begin, record.runs_count);
  return element;
}

void StructuredDocument::clear_elements() {
  records_.clear();
  store_.clear();
  runs_.clear();
}
