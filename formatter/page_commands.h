// The commands that change the page settings or write to the output directly.
#pragma once

#include <string_view>

void left_margin_command(std::string_view arg);     // "lm"
void page_size_command(std::string_view arg);       // "ps"
void format_margins_command(std::string_view arg);  // "fm"
void spacing_command(std::string_view arg);         // "sp"
void number_page_command(std::string_view arg);     // "nmpg"
void page_command(std::string_view arg);            // "pg"
void output_command(std::string_view arg);          // "output"
