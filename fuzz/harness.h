// What the fuzz targets share: a scratch folder for the files of one run, a guard that
// keeps every file the code under test opens inside that folder, and the splitting of
// one input into several files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The scratch folder ($TMPDIR/qxfuzz.XXXXXX, or under /tmp), made on first use and
// removed when the fuzzer ends.
const std::string& scratch_dir();

// Starts one run: empties the scratch folder, makes it the working directory and arms
// the guard, which then lets `open_budget` files be opened, all inside the folder, and
// files of `byte_budget` bytes in all be opened for reading.
void enter_scratch(int open_budget = 64, long long byte_budget = 1LL << 40);
// Ends the run: disarms the guard and goes back to the fuzzer's working directory.
void leave_scratch();

// Writes a file into the scratch folder (call between enter_scratch and leave_scratch).
void write_scratch_file(const std::string& name, std::string_view bytes);

// Puts standard output on /dev/null, so the code under test can write its results.
void silence_stdout();

// Splits an input at every line that holds only "%%" into at most `max_parts` parts;
// the last part takes the rest.
std::vector<std::string_view> split_parts(std::string_view data, size_t max_parts);
