// One line of styled text as HTML: strong characters in <strong>, underlined ones in
// <u>, italic ones in <em>, other fonts in <span class="font-K">, properly nested, every
// character escaped.
#pragma once

#include <array>
#include <string>

#include "structure.h"

// The rule: where a tag ends, the tags opened inside it close too and open again; of
// tags opening together the longer lasting is outside.
void append_styled_html_by_rule(const StyledText& line, const std::array<FontRole, 50>& roles,
                                std::string& out);
// The same bytes as the rule; plain lines and lines whose every stretch has at most
// one tag take a fast way.
void append_styled_html(const StyledText& line, const std::array<FontRole, 50>& roles,
                        std::string& out);
