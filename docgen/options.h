// The documentation generator's command line.
#pragma once

#include <optional>
#include <string>

struct DocgenOptions {
  bool batch = false;   // --batch: never use the terminal
  bool strict = false;  // --strict: messages about the outline make the status 4
  // --encoding: what the output is converted to; empty: code page 437 into files and
  // pipes, the terminal's own character set on a terminal.
  std::string encoding;
  std::optional<std::string> outline;  // the outline's name, "-" for standard input
  std::optional<std::string> output;   // -o: the file written instead of standard output
};

// Reads the command line into `options`. Returns the exit status when the run ends here
// (--help and --version, shown; a wrong command line, said on standard error), nothing
// when the outline is to be read.
std::optional<int> read_docgen_options(int argc, char** argv, DocgenOptions* options);
