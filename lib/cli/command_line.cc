#include "command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/visible.h"

namespace cli {

std::string version_text(const char* program, const char* compatible_with) {
  std::string text = std::string(program) + " (" + package_name + ") " + QX_PACKAGE_VERSION + "\n";
  if (compatible_with != nullptr) text += std::string("compatible with ") + compatible_with + "\n";
  return text;
}

int show(const char* program, const std::string& text) {
  errno = 0;
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error_code = errno != 0 ? errno : EIO;
  if (error_code != EPIPE) {
    std::fprintf(stderr, "%s: cannot write: standard output: %s\n", program,
                 std::strerror(error_code));
  }
  return -1;
}

void usage_error(const char* program, const std::string& message) {
  // An argument's control characters are shown, never sent as they are.
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", program,
               visible(message).c_str(), program);
}

namespace {

// What getopt found wrong with `arg`, the argument it stopped at, in its own words.
std::string option_error(const char* arg, const char* short_options, const option* long_options) {
  const std::string given = arg != nullptr ? arg : "";
  if (given.starts_with("--")) {
    const std::string name = given.substr(2, given.find('=') - 2);
    // The option named, or the one option the name abbreviates.
    const option* found = nullptr;
    int matches = 0;
    for (const option* o = long_options; o != nullptr && o->name != nullptr; ++o) {
      if (name == o->name) {
        found = o;
        matches = 1;
        break;
      }
      if (std::string_view(o->name).starts_with(name)) {
        found = o;
        ++matches;
      }
    }
    if (matches > 1) return "option '" + given + "' is ambiguous";
    if (found == nullptr || name.empty()) return "unrecognized option '" + given + "'";
    const std::string full = std::string("--") + found->name;
    if (found->has_arg == no_argument) return "option '" + full + "' doesn't allow an argument";
    return "option '" + full + "' requires an argument";
  }
  const char c = static_cast<char>(optopt);
  const char* known = std::strchr(short_options, c);
  if (c != 0 && known != nullptr && known[1] == ':') {
    return std::string("option requires an argument -- '") + c + "'";
  }
  return std::string("invalid option -- '") + c + "'";
}

}  // namespace

bool read_command_line(const char* program, int argc, char** argv, const char* short_options,
                       const option* long_options, const OptionHandler& on_option,
                       std::vector<std::string>* operands) {
  // getopt names the program by argv[0] and reorders argv: it works on a copy whose
  // first entry is the program's own name, whatever path it was started by.
  std::vector<char*> args(argv, argv + argc);
  std::string name = program;
  if (args.empty()) args.push_back(nullptr);
  args[0] = name.data();
  args.push_back(nullptr);
  // A leading '-' hands every operand over in order as code 1, whatever
  // POSIXLY_CORRECT says; ':' after it is left out so that getopt reports a missing
  // argument itself.
  const std::string shorts = std::string("-") + short_options;
  operands->clear();
  optind = 0;  // starts getopt afresh, also when a program reads a second command line
  // getopt's own messages would copy an argument's control characters to the terminal:
  // the same messages are said here, with them shown.
  opterr = 0;
  const int count = static_cast<int>(args.size()) - 1;
  for (;;) {
    const int code = getopt_long(count, args.data(), shorts.c_str(), long_options, nullptr);
    if (code == -1) break;
    if (code == '?') {
      usage_error(program,
                  option_error(args[static_cast<size_t>(optind - 1)], short_options, long_options));
      return false;
    }
    if (code == 1) {
      operands->emplace_back(optarg);
      continue;
    }
    if (!on_option(code, optarg)) return false;
  }
  // What follows "--" is operands, however it looks.
  for (int i = optind; i < count; ++i) operands->emplace_back(args[static_cast<size_t>(i)]);
  return true;
}

bool at_most_one_operand(const char* program, const std::vector<std::string>& operands) {
  if (operands.size() <= 1) return true;
  usage_error(program, "extra operand '" + operands[1] + "'");
  return false;
}

}  // namespace cli
