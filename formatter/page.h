// Page layout: the page settings, the running lines, and everything that reaches the
// output as counted lines.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "int16.h"

extern int16_t page_length;     // lines per page
extern int16_t top_margin;      // blank lines above the header lines
extern int16_t header_gap;      // blank lines between the header lines and the text
extern int16_t footer_gap;      // lines kept free above the footer position
extern int16_t bottom_margin;   // lines below the footer position
extern int16_t footer_reserve;  // lines reserved for the footer by the page-full test
extern int16_t left_margin;     // spaces written before every line
extern int16_t extra_spacing;   // blank lines written after every line
extern int16_t page_number;     // shown for "#" and in contents entries
extern int16_t page_lines;      // lines written on this page; 0: top-of-page block due

struct RunningLine {
  bool enabled = false;
  std::string text;
  // The text with the characters the conversion wrote otherwise as the source wrote
  // them (see source_text.h); empty when there are none.
  std::string marked;
};

constexpr int running_line_count = 10;
using RunningLines = std::array<RunningLine, running_line_count>;
extern RunningLines header_lines;
extern RunningLines footer_lines;

// Back to the settings a run starts with.
void reset_page();

void blank_lines(int32_t count);
// A counted line: begin_text_line, the text and its line end, end_text_line.
void emit_line(std::string_view text);
// The parts of emit_line, for a line whose text is built in the output: before it the
// top-of-page block when it is due and the left margin; after the text and its line
// end the count and the extra spacing.
void begin_text_line();
void write_text_and_line_end(std::string_view text);
void end_text_line();
void end_page();
// A page end the document asks for: the page ends, and the structure's listener is told.
void end_page_asked();
// Ends the page when the next line would not fit.
inline void check_break() {
  const int16_t room = wrap16(page_length - footer_gap - bottom_margin - footer_reserve);
  if (room <= wrap16(page_lines + extra_spacing)) end_page();
}
void finish_document();
// Replaces every "#" in `text` by the page number in decimal.
void substitute_page_number(std::string& text);
