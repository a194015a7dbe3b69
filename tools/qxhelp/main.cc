// qxhelp: compiles a help source into a help file, and decompiles a help file into
// the source that compiles back to the same bytes.
#include <string>

#include "code_page.h"
#include "command_line.h"
#include "help_source.h"
#include "tool_io.h"

namespace {

using tool_io::exit_failed;
using tool_io::exit_not_written;
using tool_io::exit_usage;
using tool_io::input_name;
using tool_io::report;

constexpr const char* usage_text =
    "Usage: qxhelp compile SOURCE [-o HELPFILE] [--cp437]\n"
    "       qxhelp decompile HELPFILE [-o SOURCE] [--cp437]\n"
    "       qxhelp --help | --version\n"
    "\n"
    "compile    turn a help source into a help file (QX.HLP)\n"
    "decompile  turn a help file back into a source that compiles to the same bytes\n"
    "-o FILE    write to FILE instead of standard output\n"
    "--cp437    the source is code page 437 as it stands, not UTF-8\n"
    "A name of '-' means standard input or standard output.\n"
    "Options may come anywhere, before or after the command and the input; '--'\n"
    "ends the options.\n"
    "Topic N describes editor command N; 'qxkeys commands' lists the commands.\n";

const tool_io::ToolDescription tool = {"qxhelp", usage_text, {"compile", "decompile"}};

// A help source is UTF-8 text, unless --cp437 says its bytes are the help file's own.
// Characters of its text that code page 437 lacks are reported; the file is written
// with their stand-ins, and with exit_lost when one of them is '?'.
int compile(const tool_io::CommandLine& line, const std::string& text) {
  const std::string where = input_name(line.input);
  std::string cp437;
  tool_io::SourceWriter writer;
  if (line.cp437) {
    cp437 = text;
  } else if (tool_io::ConversionError bad;
             !qxhelp::help_source_to_cp437(text, &cp437, &writer, &bad)) {
    report("cannot compile",
           where + ':' + std::to_string(bad.line) + ':' + std::to_string(bad.column), bad.message);
    return exit_failed;
  }
  tool_io::report_substitutes(writer.substitutes(), where);
  std::string file;
  if (qxhelp::SourceError error; !qxhelp::compile_help_source(cp437, &file, &error)) {
    report("cannot compile", error.line > 0 ? where + ':' + std::to_string(error.line) : where,
           error.message);
    return exit_failed;
  }
  if (!tool_io::write_output(line.output, "help file", file)) return exit_not_written;
  return writer.lost() ? tool_io::exit_lost : 0;
}

int decompile(const tool_io::CommandLine& line, const std::string& file) {
  std::string source;
  if (std::string error; !qxhelp::decompile_help_file(file, &source, &error)) {
    report("cannot decompile", input_name(line.input), error);
    return exit_failed;
  }
  if (!line.cp437) source = tool_io::cp437_to_utf8(source);
  return tool_io::write_output(line.output, "help source", source) ? 0 : exit_not_written;
}

}  // namespace

int main(int argc, char** argv) {
  tool_io::CommandLine line;
  if (auto status = tool_io::read_command_line(argc, argv, tool, &line)) return *status;
  if (!line.has_input) return tool_io::usage_error("missing input file");
  if (line.command == "compile" && tool_io::refuse_binary_on_terminal(line.output, "a help file")) {
    return exit_usage;
  }
  std::string bytes;
  const bool compiling = line.command == "compile";
  if (!tool_io::read_input(line.input, compiling ? "help source" : "help file", &bytes)) {
    return exit_failed;
  }
  return compiling ? compile(line, bytes) : decompile(line, bytes);
}
