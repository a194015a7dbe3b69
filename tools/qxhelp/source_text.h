// How one text value (a title or a text line) is written in a help source: verbatim,
// or quoted as @"..." with \\ and \xHH escapes when verbatim would lose or hide a byte.
#pragma once

#include <string>
#include <string_view>

namespace qxhelp {

// True when `value` starts with the quoted form's opening @".
bool is_quoted_value(std::string_view value);

// Decodes a quoted value @"...": the text between the opening @" and the closing quote,
// which is the last byte. On failure, `error` tells what is wrong.
bool unquote_value(std::string_view quoted, std::string* value, std::string* error);

// The quoted form of `value`: backslash doubled, control bytes and DEL as \xHH.
std::string quote_value(std::string_view value);

// True when a text line cannot be written verbatim: a control byte other than tab, DEL,
// or a blank at its end, which editors strip unseen.
bool text_line_needs_quoting(std::string_view line);

// A title is verbatim after "@topic N " unless it also has a blank at its start or starts
// with the quoted form's @".
bool title_needs_quoting(std::string_view title);

}  // namespace qxhelp
