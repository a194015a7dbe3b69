// Recording the structure of a document while it is formatted: the formatter tells the
// recorder of each heading, list entry, text line, included file and page end the
// document asks for, and the recorder keeps them in a record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "structure.h"
#include "structure_events.h"

// With `part_done`, the document is handed on part by part: once the first
// `lines_before_parts` non-blank text lines are recorded (or the document ends), at
// each place no block and no list goes on over (before a heading; at a blank line that
// follows no list entry; after a page end) where the elements recorded hold `part_size`
// bytes or more, part_done(part) is called with the record so far; its elements are
// then cleared.
using PartDone = std::function<void(StructuredDocument& part)>;
constexpr size_t lines_before_parts = 10000;
constexpr size_t part_size = size_t{1} << 18;
// Past this many bytes a part is handed on at the next place it may be, however few
// lines came before: an included file of printer data holds no lines.
constexpr size_t large_part = size_t{1} << 22;

class StructureRecorder : public StructureListener {
 public:
  // Records into `document`. `discarded`, when not null, is where the run's printer
  // output is captured only to be thrown away: the recorder empties it now and then,
  // and takes an included file's bytes from it. The roles of the fonts are told from
  // the font table as it stands (the font file is read before the document).
  explicit StructureRecorder(StructuredDocument& document, std::string* discarded = nullptr,
                             PartDone part_done = nullptr);

  void text_line(std::string_view printed, const TaggedLine& tags, bool had_tab) override;
  void numbered_line(int level, std::string_view line, size_t number_length,
                     std::string_view as_read) override;
  void page_break() override;
  void contents_entry(std::string_view text) override;
  void line_cut(bool goes_on) override;
  void begin_raw_block(std::string_view name) override;
  void end_raw_block() override;
  void finish() override {}

 private:
  void take_title();
  void before_element(StructureElement::Kind kind);
  void add(StructureElement::Kind kind, std::string_view head = {}, uint8_t level = 0,
           bool had_tab = false);

  StructuredDocument& document_;
  std::string* discarded_;
  PartDone part_done_;
  size_t nonblank_lines_ = 0;      // text lines recorded that hold more than spaces
  bool after_list_entry_ = false;  // the last element that was not a blank line was one
  size_t raw_start_ = 0;           // where the included file's bytes begin in the captured output
  bool in_raw_block_ = false;
  bool goes_on_ = false;  // the last text line was cut at the read limit: the next is its rest
  std::string raw_name_;
};

// The characters of `printed` (the line `tags` are for), with their styles, added to
// the last element of `into`; a character the conversion wrote otherwise than the
// source did (see source_text.h) as the source wrote it.
void take_tagged_text(std::string_view printed, const TaggedLine& tags, StructuredDocument& into);

// What a font's on codes do on paper.
FontRole font_role_of(std::string_view on_codes);
