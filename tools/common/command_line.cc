/*
 * Parses the command line shared by the authoring tools into a CommandLine. Options go to
 * cli::read_command_line with a callback that records -o, --cp437 and the first of --help or
 * --version. The first operand must be one of the tool's commands, and at most one more operand
 * may follow it as the input. An exit status is returned when the run stops here; nullopt means
 * `line` is ready to run.
 */
#include "command_line.h"

#include <algorithm>
#include <iostream>

#include "cli/command_line.h"
#include "tool_io.h"

namespace tool_io {

namespace {

// Starting at 256 keeps these codes above every byte value, so none can equal the short option 'o'
// that the same switch handles.
enum : int { cp437_code = 256, help_code, version_code };

const option long_options[] = {{"cp437", no_argument, nullptr, cp437_code},
                               {"help", no_argument, nullptr, help_code},
                               {"version", no_argument, nullptr, version_code},
                               {nullptr, 0, nullptr, 0}};

}  // namespace

std::optional<int> read_command_line(int argc, char** argv, const ToolDescription& tool,
                                     CommandLine* line) {
  set_program(tool.program);
  *line = CommandLine{};
  bool have_output = false;
  int shown = 0;  // --help or --version, the first given
  auto on_option = [&](int code, const char* argument) {
    switch (code) {
      case 'o':
        // A second -o is a usage error rather than silently replacing the first output name.
        if (have_output) {
          usage_error("-o given twice");
          return false;
        }
        line->output = argument;
        have_output = true;
        break;
      case cp437_code:
        line->cp437 = true;
        break;
      default:  // --help, --version
        // Only the first is kept, so "--version --help" shows the version text.
        if (shown == 0) shown = code;
        break;
    }
    return true;
  };
  std::vector<std::string> operands;
  if (!cli::read_command_line(tool.program, argc, argv, "o:", long_options, on_option, &operands)) {
    return exit_usage;
  }
  // --help and --version answer wherever they stand, whatever the operands are.
  if (shown != 0) {
    const int written =
        cli::show(tool.program, shown == help_code ? tool.usage : cli::version_text(tool.program));
    // A failed write of the help or version text exits with exit_not_written (3), not 0.
    return written == 0 ? 0 : exit_not_written;
  }
  // For example, a bare "PROGRAM -o out" has options but no command word, so it ends here with
  // exit_usage (2).
  if (operands.empty()) return usage_error("missing command");
  if (std::find(tool.commands.begin(), tool.commands.end(), operands.front()) ==
      tool.commands.end()) {
    return usage_error("unknown command '" + operands.front() + "'");
  }
  line->command = operands.front();
  const std::vector<std::string> inputs(operands.begin() + 1, operands.end());
  // Anything after the input, such as "build a b", is refused with exit_usage.
  if (!cli::at_most_one_operand(tool.program, inputs)) return exit_usage;
  if (!inputs.empty()) {
    line->input = inputs.front();
    line->has_input = true;
  }
  return std::nullopt;
}

}  // namespace tool_io
