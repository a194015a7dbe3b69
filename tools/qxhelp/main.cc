// qxhelp: compiles a help source into a help file, and decompiles a help file into
// the source that compiles back to the same bytes.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "help_source.h"
#include "tool_io.h"

namespace {

using tool_io::exit_failed;
using tool_io::exit_not_written;
using tool_io::exit_usage;
using tool_io::read_input;
using tool_io::report;
using tool_io::usage_error;
using tool_io::write_output;

constexpr const char* usage_text =
    "Usage: qxhelp compile SOURCE [-o HELPFILE]\n"
    "       qxhelp decompile HELPFILE [-o SOURCE]\n"
    "       qxhelp --help | --version\n"
    "\n"
    "compile    turn a help source into a help file (QX.HLP)\n"
    "decompile  turn a help file back into a source that compiles to the same bytes\n"
    "-o FILE    write to FILE instead of standard output\n"
    "A name of '-' means standard input or standard output.\n";

}  // namespace

int main(int argc, char** argv) {
  tool_io::set_program("qxhelp");
  if (argc >= 2 && std::string_view(argv[1]) == "--help") {
    std::cout << usage_text;
    return 0;
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "qxhelp " QXHELP_VERSION "\n";
    return 0;
  }
  if (argc < 2) return usage_error("missing command: compile or decompile");

  std::string_view command = argv[1];
  std::string input, output;
  bool have_input = false;
  for (int i = 2; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "-o") {
      if (i + 1 == argc) return usage_error("-o needs a file name");
      output = argv[++i];
    } else if (arg.starts_with("-") && arg != "-") {
      return usage_error("unknown option '" + std::string(arg) + "'");
    } else if (have_input) {
      return usage_error("more than one input file");
    } else {
      input = arg;
      have_input = true;
    }
  }
  if (command != "compile" && command != "decompile") {
    return usage_error("unknown command '" + std::string(command) + "'");
  }
  if (!have_input) return usage_error("missing input file");

  std::string bytes;
  if (!read_input(input, &bytes)) return exit_failed;
  std::string where = input == "-" ? "standard input" : input;
  std::string result;
  if (command == "compile") {
    qxhelp::SourceError error;
    if (!qxhelp::compile_help_source(bytes, &result, &error)) {
      report(error.line > 0 ? where + ':' + std::to_string(error.line) : where, error.message);
      return exit_failed;
    }
  } else {
    std::string error;
    if (!qxhelp::decompile_help_file(bytes, &result, &error)) {
      report(where, error);
      return exit_failed;
    }
  }
  return write_output(output, result) ? 0 : exit_not_written;
}
