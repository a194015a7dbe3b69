// Numbered headings and numbered list entries.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

constexpr int heading_levels = 10;
extern std::array<int16_t, heading_levels> heading_counters;  // levels 1 to 10
extern int16_t list_counter;

void reset_headings();

void heading_command(std::string_view arg);       // "hl"
void number_level_command(std::string_view arg);  // "nmlv"
void list_entry_command(std::string_view arg);    // "le"
void list_start_command(std::string_view arg);    // "ls"
