// Reading the input and writing the output of the authoring tools, with their errors
// on standard error as "PROGRAM: WHERE: MESSAGE".
#pragma once

#include <string>
#include <string_view>

namespace tool_io {

constexpr int exit_failed = 1;       // the input could not be read or is not valid
constexpr int exit_usage = 2;        // the command line is wrong
constexpr int exit_not_written = 3;  // the output could not be written

// The program name that messages start with.
void set_program(const char* name);

void report(std::string_view where, std::string_view message);

// Reads a whole file, or standard input for "-".
bool read_input(const std::string& name, std::string* bytes);

// Writes to a file, or to standard output for "" and "-".
bool write_output(const std::string& name, const std::string& bytes);

// Reports a wrong command line and returns exit_usage.
int usage_error(std::string_view message);

}  // namespace tool_io
