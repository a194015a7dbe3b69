#include "command_line.h"

#include <algorithm>
#include <iostream>

#include "tool_io.h"

namespace tool_io {

std::optional<int> read_command_line(int argc, char** argv, const ToolDescription& tool,
                                     CommandLine* line) {
  set_program(tool.program);
  *line = CommandLine{};
  if (argc < 2) return usage_error("missing command");
  const std::string_view first = argv[1];
  if (first == "--help") {
    std::cout << tool.usage << std::flush;
    return std::cout ? 0 : exit_not_written;
  }
  if (first == "--version") {
    std::cout << tool.program << " (" << tool.title << ") " << QX_TOOLS_VERSION << '\n'
              << std::flush;
    return std::cout ? 0 : exit_not_written;
  }
  if (std::find(tool.commands.begin(), tool.commands.end(), first) == tool.commands.end()) {
    return usage_error("unknown command '" + std::string(first) + "'");
  }
  line->command = first;

  bool have_output = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-o") {
      if (have_output) return usage_error("-o given twice");
      if (i + 1 == argc) return usage_error("-o needs a file name");
      line->output = argv[++i];
      have_output = true;
    } else if (arg == "--cp437") {
      line->cp437 = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option '" + std::string(arg) + "'");
    } else if (line->has_input) {
      return usage_error("more than one input file");
    } else {
      line->input = arg;
      line->has_input = true;
    }
  }
  return std::nullopt;
}

}  // namespace tool_io
