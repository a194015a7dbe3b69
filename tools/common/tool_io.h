// Reading the input and writing the output of the authoring tools, with their errors
// on standard error in the one form of all the programs: "PROGRAM: WHAT FAILED: NAME:
// REASON".
#pragma once

#include <string>
#include <string_view>

namespace tool_io {

constexpr int exit_failed = 1;       // the input could not be read or is not valid
constexpr int exit_usage = 2;        // the command line is wrong
constexpr int exit_not_written = 3;  // the output could not be written
constexpr int exit_lost = 4;         // written, but a character of the text became '?'

// The program name that messages start with.
void set_program(const char* name);
const char* program();

// "PROGRAM: WHAT: NAME: REASON" on standard error.
void report(std::string_view what, std::string_view name, std::string_view reason);

// The name messages use for a file name given on the command line: "standard input" or
// "standard output" for "-" (and for no output name).
std::string input_name(const std::string& name);
std::string output_name(const std::string& name);

// Reads a whole file, or standard input for "-". Reports a failure with its reason,
// calling the file what `kind` says ("help source").
bool read_input(const std::string& name, std::string_view kind, std::string* bytes);

// Writes to a file, or to standard output for "" and "-". Reports a failure with its
// reason, calling the file what `kind` says.
bool write_output(const std::string& name, std::string_view kind, std::string_view bytes);

// A binary file is not written to a terminal: true (after saying so, naming `kind`) when
// the output would go to standard output and that is a terminal.
bool refuse_binary_on_terminal(const std::string& name, std::string_view kind);

// Reports a wrong command line and returns exit_usage.
int usage_error(std::string_view message);

}  // namespace tool_io
