// The recorded elements of a document grouped into the blocks Markdown and HTML are
// written from: paragraphs, preformatted text, headings, lists, included printer data
// and page breaks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "structure.h"

struct ListItem {
  std::string number;  // as printed ("3.")
  long long value = 0;
  bool numeric = false;  // the number is an integer: `value` holds it
  std::string text;      // code page 437, spaces trimmed
};

struct Block {
  enum Kind : uint8_t { paragraph, preformatted, heading, list, raw, page_break };
  Kind kind = paragraph;
  // paragraph: its lines, spaces trimmed; preformatted: its lines less the body indent.
  // Control characters other than tabs are left out.
  std::vector<StyledText> lines;
  int level = 0;                       // heading: 1 to 10
  std::string number;                  // heading: its number as printed ("2.1.")
  std::string text;                    // heading: number and text as printed, spaces trimmed
  std::vector<ListItem> items;         // list: numbers going up by one
  std::vector<std::string> raw_lines;  // raw: the lines the printer data prints
};

std::vector<Block> group_blocks(const StructuredDocument& document);

// The most frequent count of leading spaces of the document's non-blank text lines
// (the smaller one of a tie; 0 without such lines).
size_t body_indent(const StructuredDocument& document);

// A line whose words stand in columns: three or more spaces between two non-space
// characters, or two spaces unless after . ! ? or : (the space after a sentence).
bool has_aligned_columns(std::string_view line);
