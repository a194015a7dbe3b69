// The document as every writer is given it, whatever it writes: what the document
// tells of itself, then its blocks in order: paragraphs, preformatted text, tables,
// headings, numbered and bulleted lists, included printer data and page breaks. Text
// is code page 437 with the style of each character (see structure.h); a character
// the source wrote beyond the code page stands as source_text.h marks it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "structure.h"

struct DocumentInfo {
  // The running header above the document's first printed line, its page-number label
  // and padding left out; empty when it holds no text.
  std::string title;
  std::string name;      // the document's name as the command line gives it; empty: none
  std::string language;  // the language its text is written in (--lang); empty: unsaid
  std::array<FontRole, 50> font_roles{};  // what each font of the font file does on paper
};

struct ListItem {
  std::string_view number;  // as printed ("3.")
  long long value = 0;
  bool numeric = false;   // the number is an integer: `value` holds it
  std::string_view text;  // code page 437, spaces trimmed
  // Text lines right after the entry, indented deeper than the body: the entry's text
  // going on (spaces trimmed).
  std::vector<StyledText> more;
};

// An item of a list typed with bullets ("- ", "* ", "o ", "\u2022 "): how deep it stands
// among the list's indents (0 outermost), and its text, the bullet left out, with the
// lines its text goes on in.
struct Bullet {
  int depth = 0;
  std::vector<StyledText> lines;
};

// A block, as views into the part it was grouped from (and into the grouper): they
// hold until the next part is grouped.
struct Block {
  enum Kind : uint8_t {
    paragraph,
    preformatted,
    table,
    heading,
    list,
    bullets,
    raw,
    page_break,
    contents_entry,  // a ".dump" entry of the contents, and the place it stands
  };
  Kind kind = paragraph;
  // paragraph: its lines, spaces trimmed; preformatted and table: its lines less the
  // body indent. Control characters other than tabs are left out.
  std::vector<StyledText> lines;
  // table: where its columns start in its lines, in characters (after the first, which
  // starts at 0).
  std::vector<size_t> columns;
  // paragraph: breaks[k] when the line break after line k is the writer's own, not a
  // wrap (see line_was_wrapped); one fewer than the lines.
  std::vector<bool> breaks;
  int level = 0;            // heading: 1 to 10
  std::string_view number;  // heading: its number as printed ("2.1.")
  // heading: number and text as printed; contents entry: its text; spaces trimmed
  std::string text;
  std::vector<ListItem> items;         // list: numbers going up by one
  std::vector<Bullet> bullet_items;    // bullets: the items, in order
  std::vector<std::string> raw_lines;  // raw: the lines the printer data prints
};
