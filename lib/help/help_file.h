// The help file: finding it, reading a topic, and the help key.
#pragma once

#include <array>
#include <cstdint>
#include <string>

extern int16_t help_handle;  // 0 not tried yet, <= 0 unavailable, > 0 open handle
extern int16_t help_count;   // topics in the file

constexpr int help_max_entries = 24;  // the title and 23 text lines

struct HelpTopic {
  int16_t entry_count = 0;  // 1 to 24: the title and the lines read
  // Entry 0 is the title. Each entry holds exactly the bytes its read returned.
  std::array<std::string, help_max_entries> entries;
};

void open_help_file();
// Reads topic t (0 <= t < help_count, checked by the caller) into `topic`.
void read_help_topic(int16_t t, HelpTopic* topic);
void show_help();
