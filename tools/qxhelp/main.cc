// qxhelp: compiles a help source into a help file, and decompiles a help file into
// the source that compiles back to the same bytes.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "help_source.h"

namespace {

constexpr int exit_failed = 1;       // the input could not be read or is not valid
constexpr int exit_usage = 2;        // the command line is wrong
constexpr int exit_not_written = 3;  // the output could not be written

constexpr const char* usage_text =
    "Usage: qxhelp compile SOURCE [-o HELPFILE]\n"
    "       qxhelp decompile HELPFILE [-o SOURCE]\n"
    "       qxhelp --help | --version\n"
    "\n"
    "compile    turn a help source into a help file (QX.HLP)\n"
    "decompile  turn a help file back into a source that compiles to the same bytes\n"
    "-o FILE    write to FILE instead of standard output\n"
    "A name of '-' means standard input or standard output.\n";

void report(std::string_view where, std::string_view message) {
  std::cerr << "qxhelp: " << where << ": " << message << '\n';
}

bool read_input(const std::string& name, std::string* bytes) {
  if (name == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    *bytes = std::move(all).str();
    if (!std::cin.bad()) return true;
    report("standard input", "cannot read");
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    report(name, std::strerror(errno));
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    report(name, "cannot read");
    return false;
  }
  return true;
}

bool write_output(const std::string& name, const std::string& bytes) {
  if (name.empty() || name == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (std::cout) return true;
    report("standard output", "cannot write");
    return false;
  }
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) {
    report(name, std::strerror(errno));
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  report(name, "cannot write");
  return false;
}

int usage_error(std::string_view message) {
  std::cerr << "qxhelp: " << message << "\nTry 'qxhelp --help'.\n";
  return exit_usage;
}

}  // namespace

int main(int argc, char** argv) {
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
