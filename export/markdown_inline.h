// One line of styled text as CommonMark inline text: strong characters between **,
// underlined and italic ones between *, the rest plain, every character that could be
// markup escaped. A styled stretch whose delimiters would not parse as meant (by
// CommonMark's flanking rules) is written plain instead.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "structure.h"

// `line_start`: the line begins a line of the output (so a leading # or "1." is
// escaped too).
std::string markdown_styled_line(const StyledText& line, const std::array<FontRole, 50>& roles,
                                 bool line_start = true);
void append_markdown_styled_line(const StyledText& line, const std::array<FontRole, 50>& roles,
                                 std::string* out, bool line_start = true);
// The rule the two above follow, as markdown_inline writes it; they give its bytes,
// taking a fast way for the lines most documents have.
std::string markdown_styled_line_by_rule(const StyledText& line,
                                         const std::array<FontRole, 50>& roles,
                                         bool line_start = true);

// Bits of a character's look in Markdown.
constexpr uint8_t markdown_strong = 1;
constexpr uint8_t markdown_emphasis = 2;

struct MarkdownInline {
  std::string text;           // the Markdown
  std::vector<uint8_t> kept;  // per character of the text: the bits it is written with
};
// Code page 437 text whose characters have the bits in `looks` (one per character).
MarkdownInline markdown_inline(std::string_view text, std::vector<uint8_t> looks,
                               bool line_start = true);
