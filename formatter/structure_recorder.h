// Recording the structure of the document while it is formatted: the steps that
// print a heading, a list entry, a text line, an included file or a page end the
// document asks for tell the recorder, when there is one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "structure.h"

struct TaggedLine;

// The document being recorded; null in a run that only prints.
extern StructuredDocument* recorded_structure;
inline bool recording_structure() { return recorded_structure != nullptr; }

// Starts recording into `document` (null stops). `discarded`, when not null, is where
// the run's printer output is captured only to be thrown away: the recorder empties it
// now and then. The roles of the fonts are told from the font table as it stands (the
// font file is read before the document).
//
// With `part_done`, the document is written out part by part: once the first
// `lines_before_parts` non-blank text lines are recorded (or the document ends), at
// each place no block and no list goes on over (before a heading; at a blank line
// that follows no list entry) where the elements recorded hold `part_size` bytes or
// more, part_done(part) is called with the record so far. It returns the record to go
// on in (the same one, or another, which then takes the title, the name and the
// fonts' roles), whose elements are then cleared.
using PartDone = std::function<StructuredDocument*(StructuredDocument* part)>;
void record_structure(StructuredDocument* document, std::string* discarded = nullptr,
                      PartDone part_done = nullptr);
constexpr size_t lines_before_parts = 10000;
constexpr size_t part_size = size_t{1} << 18;
constexpr size_t large_part = size_t{1} << 22;

// A text line as printed (`printed`, with the tags of its bytes); `had_tab`: the line
// as read held a tab.
void record_text_line(std::string_view printed, const TaggedLine& tags, bool had_tab);
// A text line that no step changed, printed as it was read.
void record_plain_text_line(std::string_view printed, bool had_tab);
// A text line whose characters are then added to the last element of
// recorded_structure.
void record_text_line_start(bool had_tab);
// A heading or list entry as printed: `line` is the number (its first `number_length`
// bytes) and the text after it, which is `as_read` of the line being handled.
void record_heading(int level, std::string_view line, size_t number_length,
                    std::string_view as_read);
void record_list_entry(std::string_view line, size_t number_length, std::string_view as_read);
// A page end the document asks for (".pg", a text line that starts with a form feed).
void record_page_break();
// An included file: begin before its bytes are copied to the output, end after.
void begin_raw_block(std::string_view name);
void end_raw_block();

// What a font's on codes do on paper.
FontRole font_role_of(std::string_view on_codes);
