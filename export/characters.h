// The characters of a recorded document as Markdown and HTML write them: code page 437
// turned into UTF-8, the escapes each format needs, and the text printer data prints.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The UTF-8 bytes of one code page 437 character; empty for the control characters
// 0x00-0x1F and 0x7F, which text leaves out.
const std::string& utf8_char(unsigned char c);
// Code page 437 text in UTF-8, control characters left out; with `keep_tabs` a tab
// stays a tab.
std::string utf8_text(std::string_view cp437, bool keep_tabs = false);
void append_utf8(std::string_view cp437, bool keep_tabs, std::string* out);

// What a character is to CommonMark's rules for emphasis delimiters.
enum class CharClass { space, punctuation, other };
CharClass markdown_class(unsigned char c);

// Markdown: true for the characters escaped wherever they stand.
bool markdown_special(unsigned char c);
// Markdown: the index in `line` of the character that must be escaped because of where
// it stands (a leading # + - = >, or the . or ) after leading digits); npos for none.
size_t markdown_line_start_escape(std::string_view line);
// Markdown: code page 437 text as UTF-8 with every character that could be markup
// escaped; `line_start` when the text begins a line, `every_hash` for a heading.
std::string markdown_escape(std::string_view cp437, bool line_start, bool every_hash = false);

// What markdown_escape(cp437, true) gives, appended to `out`: the plain lines of a
// paragraph, the most of a document, take this way.
void append_markdown_escaped(std::string_view cp437, std::string* out);
// What markdown_escape(cp437, false) gives, appended to `out`.
void append_markdown_inline(std::string_view cp437, std::string* out);
// What html_escape(cp437, keep_tabs) gives, appended to `out`.
void append_html_escaped(std::string_view cp437, bool keep_tabs, std::string* out);

// HTML: & < > " as character references, the rest as UTF-8.
std::string html_escape(std::string_view cp437, bool keep_tabs = false);
// HTML escaping of text that is UTF-8 already.
std::string html_escape_utf8(std::string_view utf8);

// The lines printer data prints, in code page 437: printable bytes are characters, LF
// and FF end a line, CR is dropped, a tab stays, a backspace makes the next printable
// character strike over the one before (it is left out), commands and other control
// codes are left out. Empty lines at the start and at the end are dropped.
std::vector<std::string> printed_lines(std::string_view raw);
