// The recorded elements of a document grouped into the blocks the writers are given
// (see model.h). A document is grouped part by part (see StructureRecorder): every
// block ends within its part.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model.h"
#include "structure.h"

using BlockSink = std::function<void(const Block&)>;

class BlockGrouper {
 public:
  // Groups one part; the body indent is taken from the first, unless it was set.
  void group(const StructuredDocument& part, const BlockSink& sink);
  // The body indent of the document, worked out from its first part.
  void set_body_indent(size_t indent) {
    indent_ = indent;
    indent_known_ = true;
  }
  // The width the document's text is written to (see text_width); 0: every break in a
  // paragraph is taken for a wrap.
  void set_text_width(size_t width) { width_ = width; }

 private:
  struct PendingLine {
    StyledText text;
    bool had_tab;
    bool deeper;
    bool two_spaces;  // the line as recorded holds two spaces in a row
  };
  StyledText without_controls(const StyledText& text);
  StyledText paragraph_line(const StyledText& text);
  // The pending lines grouped into blocks, and the contents entries that followed them.
  void flush_text(const BlockSink& sink);
  void group_pending(const BlockSink& sink);
  // The contents entries waiting for the block they stand after, or in.
  void send_entries(const BlockSink& sink);
  void flush_list(const BlockSink& sink);
  void add_preformatted(const PendingLine& line, const BlockSink& sink);
  void add_paragraph(const std::vector<PendingLine>& lines, size_t from, size_t to,
                     const BlockSink& sink);
  // The list typed with bullets that starts at lines[from] (two bullets or more, each
  // with the lines its text goes on in), sent as a block; the line after it, or `from`
  // when there is none.
  size_t add_bullets(const std::vector<PendingLine>& lines, size_t from, const BlockSink& sink);
  // Two bullets at least begin at lines[at], the lines between them going on with the
  // first's text.
  static bool bullets_begin(const std::vector<PendingLine>& lines, size_t at);
  // The lines are paragraphs told apart by first-line indents alone: three or more, the
  // first indented and the second not (a first-line indent), every line indented as
  // the first or as the least, one of the two the body indent (so that indented lines
  // one after another are one-line paragraphs, not code).
  bool paragraphs_by_indent(const std::vector<PendingLine>& lines) const;
  // Of lines [from, to): the rows [*begin, *end) whose words stand in columns aligned
  // through them: a place where two of them or more have a gap, shared by two thirds
  // at least of the rows from the first to the last that share it (columns aligned
  // left and right alike); false when there are none, or when the lines are justified.
  static bool aligned_rows(const std::vector<PendingLine>& lines, size_t from, size_t to,
                           size_t* begin, size_t* end);
  // Rows [from, to) as a table, a column starting after each run of places where every
  // row has a gap or has ended.
  void add_table(const std::vector<PendingLine>& lines, size_t from, size_t to,
                 const BlockSink& sink);

  bool indent_known_ = false;
  size_t indent_ = 0;
  size_t width_ = 0;
  // Lines rewritten (control characters left out, tabs made spaces) and their runs.
  std::deque<std::string> owned_text_;
  std::deque<std::vector<StyledRun>> owned_runs_;
  std::vector<PendingLine> pending_;
  int16_t pending_margin_ = 0;
  bool after_entry_ = false;  // the last element was a list entry or its going on
  Block text_block_;
  Block list_;
  Block other_;
  std::vector<Block> entries_;  // contents entries after the pending lines or list
};

// Groups a whole document.
void group_blocks(const StructuredDocument& document, const BlockSink& sink);

// The most frequent count of leading spaces among the first lines_before_parts
// non-blank text lines of the document (the smaller one of a tie; 0 without such
// lines). Control characters do not count.
size_t body_indent(const StructuredDocument& document);

// The width the document's text is written to: the length, in characters, of its
// longest text lines, a few outliers aside (the longest line of a document of fewer
// than twenty, the longest twentieth of a longer one), among its first
// lines_before_parts non-blank text lines; 0 without such lines.
size_t text_width(const StructuredDocument& document);
// A line break is a wrap when the next line's first word would not have fit at the end
// of the line within `width`: an editor would have put it there otherwise. A break
// before a word that would have fit is the writer's own (an address, a verse, a
// signature keeps its lines).
bool line_was_wrapped(std::string_view line, std::string_view next, size_t width);

// A gap of two or more spaces between words of a line: the characters [begin, end).
struct Gap {
  size_t begin;
  size_t end;
  bool operator==(const Gap&) const = default;
};
// The gaps of a line (not its indentation, not spaces at its end, not the two spaces
// typed after a sentence or a comma), in characters (a character the source wrote
// beyond the code page counts once).
std::vector<Gap> column_gaps(std::string_view line);
// The byte of recorded text where character `column` begins (its size past the end).
size_t byte_of_column(std::string_view line, size_t column);
// Lines set justified: three or more, all but the last of one length, no gap wider than
// three spaces in them.
bool justified(const std::vector<std::string_view>& lines);
// The bytes of the bullet a line begins with (after its indentation) and the space
// after it; 0 when it begins with none.
size_t bullet_at(std::string_view line, size_t indent);
// The line holds box drawing or a block of the printer's code page.
bool has_drawing(std::string_view text);
