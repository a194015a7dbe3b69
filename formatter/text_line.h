// Text lines: markup, font escapes, tabs, then page output.
#pragma once

#include <string>

// Handles one text line (line feed removed). The line is changed in place.
void process_text_line(std::string& line);
