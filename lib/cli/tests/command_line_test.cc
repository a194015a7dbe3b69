/*
 * Table-driven tests of cli::read_command_line, plus checks of a second read in the same run and
 * of version_text. Each Case lists the words after the program path, and the test turns them into
 * a writable argv. The handler records every option as its code, or "code=argument". With standard
 * error captured, the test compares acceptance, the recorded options, the operands and the exact
 * error text. The read() helper squeezes one command line into "options | operands" so that a line
 * read after another can be checked in a single string.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A program with a flag, an option with a required argument and one with an optional
// argument, as the programs of the set have them.
const option long_options[] = {{"batch", no_argument, nullptr, 'b'},
                               {"encoding", required_argument, nullptr, 'k'},
                               {"color", optional_argument, nullptr, 'c'},
                               {nullptr, 0, nullptr, 0}};

// One row of the table; its options are compared only when the line is accepted or the row lists
// some, and its operands only when it is accepted.
struct Case {
  const char* name;
  std::vector<const char*> args;  // after the program's path
  bool accepted;
  std::string options;   // each option seen: its code and "=argument" when it has one
  std::string operands;  // space-separated
  std::string error;     // standard error, for a wrong command line
};

// Googletest prints a parameter through a PrintTo found beside its type, so a failing row is named
// by its name rather than dumped as bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A refused row expects the whole text on standard error, Try line included. "--enc" is reported
// under the full name "--encoding". The escape and bell bytes of the bogus option appear as ^[ and
// ^G. HandlerRefusesValue records "k=bad" before the handler refuses it.
const Case cases[] = {
    {"OptionBeforeName", {"-b", "doc.txt"}, true, "b", "doc.txt", ""},
    {"OptionAfterName", {"doc.txt", "--batch"}, true, "b", "doc.txt", ""},
    {"ArgumentJoinedOrApart",
     {"--encoding=utf-8", "doc.txt", "-k", "latin1", "-kcp437"},
     true,
     "k=utf-8 k=latin1 k=cp437",
     "doc.txt",
     ""},
    {"OptionalArgument", {"--color", "--color=never"}, true, "c c=never", "", ""},
    {"DashIsAName", {"-", "-b"}, true, "b", "-", ""},
    {"DoubleDashEndsOptions", {"--", "--batch", "-"}, true, "", "--batch -", ""},
    {"TwoNamesBothKept", {"a.txt", "b.txt"}, true, "", "a.txt b.txt", ""},
    {"UnknownLongOption",
     {"doc.txt", "--bogus"},
     false,
     "",
     "",
     "prog: unrecognized option '--bogus'\nTry 'prog --help' for more information.\n"},
    {"ControlCharactersShown",
     {"--bogus\x1b]0;t\x07"},
     false,
     "",
     "",
     "prog: unrecognized option '--bogus^[]0;t^G'\nTry 'prog --help' for more information.\n"},
    {"AbbreviatedOptionMissingArgument",
     {"--enc"},
     false,
     "",
     "",
     "prog: option '--encoding' requires an argument\n"
     "Try 'prog --help' for more information.\n"},
    {"UnknownShortOption",
     {"-z"},
     false,
     "",
     "",
     "prog: invalid option -- 'z'\nTry 'prog --help' for more information.\n"},
    {"MissingArgument",
     {"doc.txt", "--encoding"},
     false,
     "",
     "",
     "prog: option '--encoding' requires an argument\n"
     "Try 'prog --help' for more information.\n"},
    {"UnwantedArgument",
     {"--batch=yes"},
     false,
     "",
     "",
     "prog: option '--batch' doesn't allow an argument\n"
     "Try 'prog --help' for more information.\n"},
    {"HandlerRefusesValue",
     {"-k", "bad"},
     false,
     "k=bad",
     "",
     "prog: bad value\nTry 'prog --help' for more information.\n"},
};

class ReadCommandLine : public testing::TestWithParam<Case> {};

TEST_P(ReadCommandLine, GivesOptionsAndOperandsInOrder) {
  const Case& c = GetParam();
  // getopt_long takes char** and may reorder the pointers, so argv holds writable pointers from
  // data() into strings that outlive the call.
  std::vector<std::string> storage = {"/some/path/prog"};
  for (const char* a : c.args) storage.emplace_back(a);
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  // A null pointer after the last argument, as argv[argc] is for main.
  argv.push_back(nullptr);

  std::string seen;
  // Keeps the OptionHandler contract: a refused argument is said through usage_error before false
  // is returned, which gives the "prog: bad value" row its Try line.
  auto on_option = [&](int code, const char* argument) {
    if (!seen.empty()) seen += ' ';
    seen += static_cast<char>(code);
    if (argument != nullptr) seen += std::string("=") + argument;
    if (argument != nullptr && std::string(argument) == "bad") {
      cli::usage_error("prog", "bad value");
      return false;
    }
    return true;
  };
  std::vector<std::string> operands;
  testing::internal::CaptureStderr();
  // The path in argv[0] is "/some/path/prog", but every expected message names "prog", so messages
  // must use the name passed here. "bk:" gives -b no argument and -k a required one; --color has
  // no short letter.
  const bool accepted =
      cli::read_command_line("prog", static_cast<int>(storage.size()), argv.data(),
                             "bk:", long_options, on_option, &operands);
  const std::string error = testing::internal::GetCapturedStderr();

  EXPECT_EQ(accepted, c.accepted);
  EXPECT_EQ(error, c.error);
  // For a refused line whose row lists no options, whatever the handler saw before getopt
  // complained is left unchecked.
  if (c.accepted || !c.options.empty()) {
    EXPECT_EQ(seen, c.options);
  }
  if (c.accepted) {
    std::string joined;
    // Joined with single spaces, so "--", "--batch", "-" gives "--batch -".
    for (const std::string& o : operands) joined += (joined.empty() ? "" : " ") + o;
    EXPECT_EQ(joined, c.operands);
  }
}

// Googletest test names allow only letters, digits and underscores, which is why row names are
// written as CamelCase words.
INSTANTIATE_TEST_SUITE_P(Cases, ReadCommandLine, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

// What a command line gives, as "options | operands"; "refused" for a wrong one.
std::string read(std::vector<std::string> words) {
  // The program name goes in front as argv[0], so the words start at argv[1].
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& s : words) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::string seen;
  // Each option adds "code[=argument] " with a trailing space, so -k x then b.txt gives "k=x " +
  // "|" + " b.txt" = "k=x | b.txt", and a line without options gives "| f.txt".
  auto on_option = [&](int code, const char* argument) {
    seen += static_cast<char>(code);
    if (argument != nullptr) seen += std::string("=") + argument;
    seen += ' ';
    return true;
  };
  std::vector<std::string> operands;
  testing::internal::CaptureStderr();
  const bool accepted = cli::read_command_line("prog", static_cast<int>(words.size()), argv.data(),
                                               "bk:", long_options, on_option, &operands);
  // The complaints of a refused first line are captured only to keep them out of the test output.
  testing::internal::GetCapturedStderr();
  if (!accepted) return "refused";
  seen += '|';
  for (const std::string& o : operands) seen += ' ' + o;
  return seen;
}

// A program that reads a second command line in the same run (a test, or a prompt that
// takes one) reads it from its start, whatever the first left behind.
TEST(SecondCommandLine, IsReadFromItsStart) {
  // The first lines stop getopt_long in different places: after an operand, at "--", on an unknown
  // option, on a missing argument, and inside the cluster "-bk" where k lacks its argument.
  const struct {
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::string second_gives;
  } lines[] = {
      {{"a.txt", "-b"}, {"-k", "x", "b.txt"}, "k=x | b.txt"},
      {{"-kx", "--", "-b"}, {"c.txt", "--batch"}, "b | c.txt"},
      {{"-z"}, {"-b", "d.txt"}, "b | d.txt"},
      {{"--encoding"}, {"e.txt", "-k", "y"}, "k=y | e.txt"},
      {{"-bk"}, {"f.txt"}, "| f.txt"},
  };
  // Only what the first read leaves in getopt's global position matters, so its result is dropped.
  for (const auto& c : lines) {
    read(c.first);
    EXPECT_EQ(read(c.second), c.second_gives) << c.first[0] << " then " << c.second[0];
  }
}

TEST(VersionText, NamesPackageAndCompatibleProgram) {
  // QX_PACKAGE_VERSION is joined to the neighbouring literals at compile time, so it must expand
  // to a string literal. Each line of the text ends in a newline.
  EXPECT_EQ(cli::version_text("qxprint"), "qxprint (quillex-tools) " QX_PACKAGE_VERSION "\n");
  EXPECT_EQ(cli::version_text("qxfmt", "Quillex Formatter 2.5"),
            "qxfmt (quillex-tools) " QX_PACKAGE_VERSION
            "\ncompatible with Quillex Formatter 2.5\n");
}

}  // namespace
