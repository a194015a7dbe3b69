// Text lines: markup, font escapes, tabs, then page output.
#pragma once

#include <cstddef>
#include <string_view>

// The longest a text line may grow by markup and font codes: 4 MiB. Stacked markups
// multiply a line's length (bs/be by up to 512, bold by 257, underline by 256), so
// without a bound one line could need gigabytes. A 1023-character line marked up once
// with two 255-byte sequences still fits whole.
constexpr size_t longest_text_line = size_t{4} << 20;

// Set when markup or font codes were left out of the line being processed because it
// reached longest_text_line.
extern bool text_line_cut_short;
// Text after a form feed that ends a page was reported in this run (once is enough).
extern bool form_feed_text_reported;

// Handles one text line as it was read: a byte 0 ends it, the line feed is removed.
// `readable_past_end` bytes after the text can be read (a stream's view has
// DosTextInput::view_padding), which lets the fast ways look at it in whole blocks.
void process_text_line(std::string_view text, size_t readable_past_end = 0);

// The line up to its first byte 0, which ends a line read from a source.
std::string_view up_to_nul(std::string_view line);
