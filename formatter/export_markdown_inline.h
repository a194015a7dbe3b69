// One line of styled text as CommonMark inline text: strong characters between **,
// underlined and italic ones between *, the rest plain, every character that could be
// markup escaped. A styled stretch whose delimiters would not parse as meant (by
// CommonMark's flanking rules) is written plain instead.
#pragma once

#include <array>
#include <string>

#include "structure.h"

// `line_start`: the line begins a line of the output (so a leading # or "1." is
// escaped too).
std::string markdown_styled_line(const StyledText& line, const std::array<FontRole, 50>& roles,
                                 bool line_start = true);
