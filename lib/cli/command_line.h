// The command line every program of the set reads the same way: GNU options before or
// after the input name, "--" ends the options, "-" as a name is standard input (or
// standard output), and one --version form.
#pragma once

#include <getopt.h>

#include <functional>
#include <string>
#include <vector>

namespace cli {

// The package every program belongs to, and its version.
constexpr const char* package_name = "quillex-tools";

// The --version text: "PROGRAM (quillex-tools) VERSION", then, for a program that keeps
// the version of the program it is compatible with, "compatible with TITLE VERSION".
std::string version_text(const char* program, const char* compatible_with = nullptr);

// Shows the text of --help or --version on standard output: 0, or -1 when standard
// output could not take it, said on standard error as "PROGRAM: cannot write: standard
// output: REASON" (a closed pipe is not said: whoever closed it knows).
int show(const char* program, const std::string& text);

// Says a wrong command line on standard error: "PROGRAM: MESSAGE", then "Try 'PROGRAM
// --help' for more information.".
void usage_error(const char* program, const std::string& message);

// Called for each option with getopt's code and its argument (nullptr when it takes
// none); false when the argument is wrong, after saying so with usage_error.
using OptionHandler = std::function<bool(int code, const char* argument)>;

// Reads argv with getopt_long: every option, wherever it stands, goes to `on_option`;
// the other arguments, in order, to `operands`. Getopt's own complaints (an unknown
// option, a missing or unwanted argument) name the program as `program`. False on a
// wrong command line, already said with its "Try" line.
bool read_command_line(const char* program, int argc, char** argv, const char* short_options,
                       const option* long_options, const OptionHandler& on_option,
                       std::vector<std::string>* operands);

// At most one input name: false, after saying "extra operand 'NAME'" with the second
// one, when there are more.
bool at_most_one_operand(const char* program, const std::vector<std::string>& operands);

}  // namespace cli
