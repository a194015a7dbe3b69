// The command line both authoring tools share:
//   PROGRAM COMMAND [INPUT] [-o OUTPUT] [--cp437]
//   PROGRAM --help | --version
// The command word is the first operand; the options may stand anywhere, before or
// after it or the input, and "--" ends them. "-" names standard input or standard
// output, as it does for every program of the set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tool_io {

struct ToolDescription {
  const char* program;  // the name messages and --version start with
  const char* usage;    // shown by --help
  std::vector<std::string_view> commands;
};

struct CommandLine {
  std::string command;
  bool has_input = false;
  std::string input;
  std::string output;  // empty: standard output
  bool cp437 = false;  // --cp437: text in code page 437 as it is, not UTF-8
};

// Reads the command line into `line`. Returns the exit status when the run ends here
// (--help, --version or a wrong command line, already reported), nothing when `line`
// is to be run.
std::optional<int> read_command_line(int argc, char** argv, const ToolDescription& tool,
                                     CommandLine* line);

}  // namespace tool_io
