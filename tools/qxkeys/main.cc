// qxkeys: writes a key binding file from a readable list of bindings, lists the
// bindings of a key binding file or the defaults, and shows the command numbers.
#include <string>

#include "command_line.h"
#include "key_list.h"
#include "tool_io.h"

namespace {

using qxkeys::TextForm;
using tool_io::exit_failed;
using tool_io::exit_not_written;
using tool_io::exit_usage;
using tool_io::input_name;
using tool_io::report;

constexpr const char* usage_text =
    "Usage: qxkeys compile LIST [-o KEYFILE] [--cp437]\n"
    "       qxkeys list [KEYFILE] [-o LIST] [--cp437]\n"
    "       qxkeys commands [KEYFILE] [-o TABLE] [--cp437]\n"
    "       qxkeys --help | --version\n"
    "\n"
    "compile    turn a list of bindings (lines 'KEY = COMMAND') into a key binding\n"
    "           file (qx.key, 778 bytes)\n"
    "list       show the bindings of KEYFILE as such a list; without KEYFILE, the\n"
    "           default bindings\n"
    "commands   show every command with its number and its keys (the defaults, or\n"
    "           those of KEYFILE); help topic N describes command N\n"
    "-o FILE    write to FILE instead of standard output\n"
    "--cp437    names in code page 437 as they stand, not UTF-8\n"
    "A name of '-' means standard input or standard output.\n"
    "Options may come anywhere, before or after the command and the input; '--'\n"
    "ends the options.\n";

const tool_io::ToolDescription tool = {"qxkeys", usage_text, {"compile", "list", "commands"}};

TextForm form_of(const tool_io::CommandLine& line) {
  return line.cp437 ? TextForm::cp437 : TextForm::utf8;
}

// Characters of the list's names that code page 437 lacks are reported, and the file is
// written with their stand-ins; a name with a character nothing stands for is an error
// of its line.
int compile(const tool_io::CommandLine& line) {
  if (!line.has_input) return tool_io::usage_error("compile needs a list file");
  if (tool_io::refuse_binary_on_terminal(line.output, "a key binding file")) return exit_usage;
  std::string text;
  if (!tool_io::read_input(line.input, "key list", &text)) return exit_failed;
  qxkeys::Bindings bindings;
  std::vector<qxkeys::ListError> errors;
  tool_io::SourceWriter writer;
  const bool parsed = qxkeys::parse_key_list(text, &bindings, &errors, form_of(line), &writer);
  tool_io::report_substitutes(writer.substitutes(), input_name(line.input));
  if (!parsed) {
    for (const qxkeys::ListError& error : errors) {
      std::string where = input_name(line.input) + ':' + std::to_string(error.line);
      if (error.column > 0) where += ':' + std::to_string(error.column);
      report("cannot compile", where, error.message);
    }
    return exit_failed;
  }
  if (!tool_io::write_output(line.output, "key binding file", qxkeys::key_file_bytes(bindings))) {
    return exit_not_written;
  }
  return 0;
}

// The bindings of the key binding file named on the command line, read as the programs
// read it (its bytes over the defaults), or the defaults when none is named.
bool load_bindings(const tool_io::CommandLine& line, qxkeys::Bindings* bindings) {
  *bindings = {default_scan_map, default_char_map};
  if (!line.has_input) return true;
  std::string bytes;
  if (!tool_io::read_input(line.input, "key binding file", &bytes)) return false;
  const std::string name = input_name(line.input);
  if (bytes.size() > qxkeys::key_file_size) {
    report("not a key binding file", name,
           std::to_string(bytes.size()) + " bytes, more than the " +
               std::to_string(qxkeys::key_file_size) + " of one (a list is compiled with '" +
               tool.program + " compile')");
    return false;
  }
  if (bytes.size() < qxkeys::key_file_size) {
    report("short key binding file", name,
           std::to_string(bytes.size()) + " bytes of " + std::to_string(qxkeys::key_file_size) +
               "; the bindings past its end are the defaults");
  }
  qxkeys::apply_key_file_bytes(bytes, bindings);
  return true;
}

int show(const tool_io::CommandLine& line) {
  qxkeys::Bindings bindings;
  if (!load_bindings(line, &bindings)) return exit_failed;
  const std::string text = line.command == "list"
                               ? qxkeys::format_key_list(bindings, form_of(line))
                               : qxkeys::format_command_table(bindings, form_of(line));
  return tool_io::write_output(line.output, line.command == "list" ? "key list" : "command table",
                               text)
             ? 0
             : exit_not_written;
}

}  // namespace

int main(int argc, char** argv) {
  tool_io::CommandLine line;
  if (auto status = tool_io::read_command_line(argc, argv, tool, &line)) return *status;
  return line.command == "compile" ? compile(line) : show(line);
}
