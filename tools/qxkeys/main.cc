// qxkeys: writes a key binding file from a readable list of bindings, and lists the
// bindings of a key binding file, or the defaults.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "key_list.h"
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
    "Usage: qxkeys compile LIST [-o KEYFILE]\n"
    "       qxkeys list [KEYFILE] [-o LIST]\n"
    "       qxkeys --help | --version\n"
    "\n"
    "compile    turn a list of bindings (lines 'KEY = COMMAND') into a key binding\n"
    "           file (qx.key, 778 bytes)\n"
    "list       show the bindings of KEYFILE as such a list; without KEYFILE, the\n"
    "           default bindings\n"
    "-o FILE    write to FILE instead of standard output\n"
    "A name of '-' means standard input or standard output.\n";

int compile(const std::string& input, const std::string& output) {
  if ((output.empty() || output == "-") && isatty(STDOUT_FILENO)) {
    return usage_error("a key binding file is binary; name it with -o");
  }
  std::string text;
  if (!read_input(input, &text)) return exit_failed;
  qxkeys::Bindings bindings;
  qxkeys::ListError error;
  if (!qxkeys::parse_key_list(text, &bindings, &error)) {
    report(
        (input == "-" ? std::string("standard input") : input) + ":" + std::to_string(error.line),
        error.message);
    return exit_failed;
  }
  return write_output(output, qxkeys::key_file_bytes(bindings)) ? 0 : exit_not_written;
}

int list(const std::string& input, const std::string& output) {
  qxkeys::Bindings bindings{default_scan_map, default_char_map};
  if (!input.empty()) {
    std::string bytes;
    if (!read_input(input, &bytes)) return exit_failed;
    if (bytes.size() < static_cast<size_t>(2 * (scan_code_count + char_code_count))) {
      // Read as the programs read it: the bytes it holds over the defaults.
      report(input, std::to_string(bytes.size()) +
                        " bytes, short of 778; the bindings past its end are the defaults");
    }
    qxkeys::apply_key_file_bytes(bytes, &bindings);
  }
  return write_output(output, qxkeys::format_key_list(bindings)) ? 0 : exit_not_written;
}

}  // namespace

int main(int argc, char** argv) {
  tool_io::set_program("qxkeys");
  if (argc < 2) return usage_error("missing command");
  const std::string command = argv[1];
  if (command == "--help") {
    std::cout << usage_text;
    return 0;
  }
  if (command == "--version") {
    std::cout << "qxkeys 1.0\n";
    return 0;
  }
  if (command != "compile" && command != "list") {
    return usage_error("unknown command '" + command + "'");
  }

  std::string input, output;
  bool have_input = false, have_output = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-o") {
      if (have_output) return usage_error("-o given twice");
      if (i + 1 >= argc) return usage_error("-o needs a file name");
      output = argv[++i];
      have_output = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option '" + arg + "'");
    } else if (!have_input) {
      input = arg;
      have_input = true;
    } else {
      return usage_error("more than one input file");
    }
  }
  if (command == "compile") {
    if (!have_input) return usage_error("compile needs a list file");
    return compile(input, output);
  }
  return list(input, output);
}
