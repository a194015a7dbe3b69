/*
 * Reads the qxdoc command line into DocgenOptions. read_docgen_options resets the options, passes
 * cli::read_command_line the short letters k and o with the long option table, and takes each
 * option through a callback that stores a string or sets one of four flags, while operands are
 * collected in a list. --help or --version ends the run once the text is shown; otherwise at most
 * one operand is allowed and becomes the outline, and a named encoding must be known. A status
 * comes back only when the run ends here.
 */
#include "options.h"

#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "docgen.h"
#include "pc/encoding.h"

namespace {

constexpr const char* program = "qxdoc";

constexpr const char* usage_text =
    "Usage: qxdoc [OPTION]... [OUTLINE]\n"
    "Writes the help topics that OUTLINE names, each with the key bound to its\n"
    "command, to standard output. Without OUTLINE, or when it cannot be opened,\n"
    "asks for its name. OUTLINE - is standard input. Options may come before or\n"
    "after OUTLINE; -- ends the options.\n"
    "\n"
    "Outline lines: '.text' prints text; a line starting with a number prints that\n"
    "help topic; any other line prints topic 0.\n"
    "\n"
    "Files: QX.HLP in $QXDIR or the current directory; qx.key in the current\n"
    "directory, else $QXKEY, else $QXDIR.\n"
    "\n"
    "Options:\n"
    "  -k, --encoding=ENC  convert the output from code page 437 to ENC (utf-8, or\n"
    "                      any name iconv knows); cp437 never converts. Default:\n"
    "                      code page 437 into files and pipes, the terminal's own\n"
    "                      character set on a terminal\n"
    "  -o, --output=FILE   write to FILE, whole or not at all: it takes its name\n"
    "                      only when the outline was processed and written in full\n"
    "                      (- is standard output)\n"
    "      --batch         never use the terminal, report on standard error\n"
    "      --strict        exit with status 4 when the outline drew any message\n"
    "      --help          show this text and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 no outline, no help file or a wrong command line,\n"
    "3 output not written, 4 (--strict) done, but the outline drew messages.\n";

// Long-only codes start at 256, above every byte value, so they can never match 'k' or 'o'.
enum LongOnly { opt_batch = 256, opt_strict, opt_help, opt_version };

// --encoding and --output carry the same codes as -k and -o, so the callback handles the long and
// short forms alike; the all-null entry ends the table.
const option long_options[] = {{"encoding", required_argument, nullptr, 'k'},
                               {"output", required_argument, nullptr, 'o'},
                               {"batch", no_argument, nullptr, opt_batch},
                               {"strict", no_argument, nullptr, opt_strict},
                               {"help", no_argument, nullptr, opt_help},
                               {"version", no_argument, nullptr, opt_version},
                               {nullptr, 0, nullptr, 0}};

}  // namespace

std::optional<int> read_docgen_options(int argc, char** argv, DocgenOptions* options) {
  *options = DocgenOptions{};
  // Help and version stay local rather than in options, since either one ends the run before the
  // options are used.
  bool help = false;
  bool version = false;
  // The flags each option sets; -k takes its argument.
  const std::pair<int, bool*> flags[] = {{opt_batch, &options->batch},
                                         {opt_strict, &options->strict},
                                         {opt_help, &help},
                                         {opt_version, &version}};
  // The callback accepts every option it is given: the result is always true.
  auto on_option = [&](int code, const char* argument) {
    if (code == 'k') options->encoding = argument;
    if (code == 'o') options->output = argument;
    // A code matches at most one flag entry; 'k' and 'o' match none.
    for (auto [flag_code, flag] : flags) {
      if (flag_code == code) *flag = true;
    }
    return true;
  };
  std::vector<std::string> operands;
  // A command line that cli::read_command_line rejects ends with status 1, the same status as a
  // run with no outline.
  if (!cli::read_command_line(program, argc, argv, "k:o:", long_options, on_option, &operands)) {
    return exit_nothing_to_do;
  }
  // Help wins when both are given. The check comes before the operand count, so --help is shown
  // even with extra operands.
  if (help || version) {
    const int shown = cli::show(
        program,
        help ? usage_text : cli::version_text(program, "Quillex Documentation Generator 1.2"));
    // A result of 0 from cli::show counts as shown; anything else gives status 3, as for output
    // that could not be written.
    return shown == 0 ? exit_done : exit_output_failed;
  }
  if (!cli::at_most_one_operand(program, operands)) return exit_nothing_to_do;
  if (!operands.empty()) options->outline = operands[0];
  // An empty encoding keeps the default and skips the check; an unknown name is a usage error with
  // status 1, reported only once the operand count has passed.
  if (!options->encoding.empty() && !output_encoding_known(options->encoding)) {
    cli::usage_error(program, "invalid encoding '" + options->encoding + "'");
    return exit_nothing_to_do;
  }
  // No status: the caller goes on to read the outline with these options.
  return std::nullopt;
}
