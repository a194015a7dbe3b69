// The structure of a document as the formatter reads it: its headings, list entries,
// text lines with the markup and fonts of every character, included printer data and
// the page ends the document asks for. A run that writes Markdown or HTML records it
// while it formats the document as usual, so both outputs come from one reading.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What one character of text looks like: the markups that decorated it and the fonts
// switched on around it.
constexpr uint8_t mark_bsbe = 1;       // the bs/be markup
constexpr uint8_t mark_bold = 2;       // the bold markup
constexpr uint8_t mark_underline = 4;  // the underline markup

struct TextStyle {
  uint8_t marks = 0;   // mark_bsbe | mark_bold | mark_underline
  uint64_t fonts = 0;  // bit k: font k is switched on (its on codes came last)
  bool operator==(const TextStyle&) const = default;
};

// Code page 437 text with the style of each character, kept run by run.
struct StyledText {
  struct Run {
    size_t end;  // the run holds the characters from the previous run's end up to here
    TextStyle style;
  };
  std::string text;
  std::vector<Run> runs;

  void append(std::string_view more, TextStyle style);
  void append(char c, TextStyle style) { append(std::string_view(&c, 1), style); }
  // The style of the character at `at`.
  TextStyle style_at(size_t at) const;
};

// What a font of the font file does on paper, told by its on codes.
enum class FontRole : uint8_t {
  none,       // no codes, or codes the printer prints nothing special for
  bold,       // emphasized or double-strike
  italic,     // italic
  underline,  // underline
  other,      // anything else (condensed, double width, a typeface)
};

struct StructureElement {
  enum Kind : uint8_t {
    text_line,   // a text line as printed
    heading,     // ".hl"
    list_entry,  // ".le"
    raw_block,   // the bytes of an ".include" file
    page_break,  // ".pg", a text line that starts with a form feed, around ".include"
  };
  Kind kind = text_line;
  int level = 0;            // heading: 1 to 10
  int16_t left_margin = 0;  // text line: the left margin it was printed with
  bool had_tab = false;     // text line: the line as read held a tab
  std::string number;       // heading ("2.1."), list entry ("3."): the number as printed
  // text line: the text as printed, printer codes left out; heading and list entry:
  // the text after the number, as printed (one style, nothing marked up).
  StyledText text;
  std::string raw;   // raw block: the file's bytes as the printer run copied them
  std::string name;  // raw block: the file's name as the document gives it
};

struct StructuredDocument {
  std::vector<StructureElement> elements;
  // The running header above the document's first printed line, every "#" left out,
  // spaces trimmed; the header lines that hold text joined by " - ". Empty when no
  // header line holds text.
  std::string title;
  bool title_taken = false;
  std::string document_name;  // as named on the command line; empty for none
  std::array<FontRole, 50> font_roles{};
};

// What a run writes.
enum class OutputFormat { printer, markdown, html };
