// Text lines: markup, font escapes, tabs, then page output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pc/text_stream.h"

// The longest a text line may grow by markup and font codes: 4 MiB. Stacked markups
// multiply a line's length (bs/be by up to 512, bold by 257, underline by 256), so
// without a bound one line could need gigabytes. A 1023-character line marked up once
// with two 255-byte sequences still fits whole.
constexpr size_t longest_text_line = size_t{4} << 20;

// Set when markup or font codes were left out of the line being processed because it
// reached longest_text_line.
extern bool text_line_cut_short;

// Handles one text line (line feed removed). The line is changed in place.
void process_text_line(std::string& line);
// The same for a line as it was read, which a byte 0 ends (the line feed removed) and
// which cannot be changed in place: a line that the markup, font escapes and tabs leave
// as it is goes straight to the output, any other is copied to `work` first.
// `padding_after` bytes after the text can be read (a stream's view has them).
void process_text_line(std::string_view text, std::string& work, size_t padding_after = 0,
                       unsigned held_classes = DosTextInput::not_classed);
// The classes of bytes a line is looked at for while some markup is on, for a stream to
// find as it reads the line (then given to process_text_line); null when there is
// nothing to gain.
const ByteClasses* line_classes();

// The line up to its first byte 0, which ends a line read from a source.
std::string_view up_to_nul(std::string_view line);
