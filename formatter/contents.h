// The contents file: one entry per heading and per "dump", each with its page number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Writes `text`, two spaces, the page number and a line end to the contents file, if
// one is open. `text` is a number of `number_length` bytes and then `as_read`, a part
// of the line being handled; for a converted document the entry is written in UTF-8,
// with the characters as the source wrote them.
void write_contents_entry(std::string_view text, size_t number_length = 0,
                          std::string_view as_read = {});
bool contents_file_open();
// Closes every contents file opened during the run. A file that lost anything written
// to it is reported by name; false when one did.
bool close_contents_file();

void file_command(std::string_view arg);  // "file"
// A contents file named by a relative name is made in `folder` instead of the working
// directory: beside the output of a run with --outdir. Empty: the working directory.
void set_contents_folder(std::string folder);
void dump_command(std::string_view arg);  // "dump"
