// The contents file: one entry per heading and per "dump", each with its page number.
#pragma once

#include <string_view>

// Writes `text`, two spaces, the page number and a line end to the contents file, if
// one is open.
void write_contents_entry(std::string_view text);
bool contents_file_open();
// Closes every contents file opened during the run. A file that lost anything written
// to it is reported by name; false when one did.
bool close_contents_file();

void file_command(std::string_view arg);  // "file"
void dump_command(std::string_view arg);  // "dump"
