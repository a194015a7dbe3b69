// Text lines: markup, font escapes, tabs, then page output.
#pragma once

#include <string>
#include <string_view>

// Handles one text line (line feed removed). The line is changed in place.
void process_text_line(std::string& line);
// The same for a line as it was read, which a byte 0 ends (the line feed removed) and
// which cannot be changed in place: a line that the markup, font escapes and tabs leave
// as it is goes straight to the output, any other is copied to `work` first.
void process_text_line(std::string_view text, std::string& work);

// The line up to its first byte 0, which ends a line read from a source.
std::string_view up_to_nul(std::string_view line);
