/*
 * Reads the formatter's command line into FormatterOptions and checks it, returning an exit status
 * whenever the run ends at this stage. cli::read_command_line hands each option to one callback,
 * which records a value or sets a flag; a later repeat of an option that takes a value replaces
 * the earlier value. The checks that need the whole line (operand count, format name, strict
 * level, code page, language tag, encoding) run only after every option has been read. Setting the
 * printer's code page is a side effect of a successful read, done before the encoding is checked.
 */
#include "options.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cli/command_line.h"
#include "driver.h"
#include "pc/code_page.h"
#include "pc/encoding.h"

namespace {

constexpr const char* program = "qxfmt";

constexpr const char* usage_text =
    "Usage: qxfmt [OPTION]... [DOCUMENT]\n"
    "  or:  qxfmt [OPTION]... --outdir=DIR DOCUMENT...\n"
    "Formats DOCUMENT for the printer and writes the pages to standard output,\n"
    "or writes its structure as Markdown or HTML, or its pages as PDF.\n"
    "DOCUMENT - is standard input. Without a document, or when it cannot be\n"
    "opened, asks for its name. Options may come before or after DOCUMENT;\n"
    "-- ends the options. With --outdir, each DOCUMENT is formatted by a run of\n"
    "its own, written to DIR under its name with the format's extension.\n"
    "\n"
    "  -C, --directory=DIR run as if started in DIR: the document, the files it\n"
    "                      names, the contents file and the font file are found there\n"
    "  -o, --output=FILE   write to FILE, whole or not at all: it takes its name\n"
    "                      only when the run formatted a document and wrote it in\n"
    "                      full (- is standard output)\n"
    "  -k, --encoding=ENC  what the document and the files it reads as text are\n"
    "                      written in: auto (the default: decided by a byte-order\n"
    "                      mark, else UTF-8, Windows-1252 or code page 437 by the\n"
    "                      first block beyond ASCII), cp437 (or the printer's code\n"
    "                      page: never converted), utf-8, cp850, or any name iconv\n"
    "                      knows\n"
    "      --outdir=DIR    format every DOCUMENT, each into DIR/NAME.prn (.md,\n"
    "                      .html: the format's extension) with its contents file\n"
    "                      beside it; progress on a terminal, a summary at the end\n"
    "  -j, --jobs=N        with --outdir, format N documents at once (default 1)\n"
    "      --code-page=N   the printer's code page (437, the default, 850, 852,\n"
    "                      860, 863, 865, ...): text is converted into it\n"
    "      --lang=TAG      the language the document is written in (fr, pt-BR),\n"
    "                      for an HTML page\n"
    "  -T, --to=FORMAT     what to write: printer (the default, the printer\n"
    "                      stream), markdown (CommonMark) or html (one page),\n"
    "                      both in UTF-8, or pdf (the pages as qxprint renders\n"
    "                      the printer stream; into a file or a pipe)\n"
    "      --batch         never use the terminal, report on standard error\n"
    "      --safer         refuse every file name the document gives (.req,\n"
    "                      .include, .file) that leads out of the document's folder\n"
    "      --strict[=all]  exit with status 4 when the document drew a message\n"
    "                      (an error, or a character written as '?'); with all,\n"
    "                      also for characters written as a stand-in ('-' for an\n"
    "                      em dash)\n"
    "      --help          show this text and exit\n"
    "      --version       show the version and exit\n"
    "\n"
    "Exit status: 0 formatted, 1 nothing to format or a wrong command line,\n"
    "3 output not written, 4 (--strict) formatted, but the document drew messages.\n"
    "With --outdir, the worst status of the documents' runs (3, then 1, then 4).\n";

// Long-only options are numbered from 256 so their codes cannot collide with any single-byte short
// option letter such as 'C' or 'k'.
enum LongOnly {
  opt_batch = 256,
  opt_safer,
  opt_strict,
  opt_code_page,
  opt_lang,
  opt_outdir,
  opt_help,
  opt_version
};

// Each entry in this struct option table gives a long name, whether it takes an argument, and the
// code on_option receives. --strict has an optional argument, so both "--strict" and
// "--strict=all" parse. The entry with all fields null ends the table.
const option long_options[] = {{"directory", required_argument, nullptr, 'C'},
                               {"encoding", required_argument, nullptr, 'k'},
                               {"output", required_argument, nullptr, 'o'},
                               {"to", required_argument, nullptr, 'T'},
                               {"batch", no_argument, nullptr, opt_batch},
                               {"safer", no_argument, nullptr, opt_safer},
                               {"strict", optional_argument, nullptr, opt_strict},
                               {"code-page", required_argument, nullptr, opt_code_page},
                               {"lang", required_argument, nullptr, opt_lang},
                               {"outdir", required_argument, nullptr, opt_outdir},
                               {"jobs", required_argument, nullptr, 'j'},
                               {"help", no_argument, nullptr, opt_help},
                               {"version", no_argument, nullptr, opt_version},
                               {nullptr, 0, nullptr, 0}};

// A language tag as HTML takes it: letters and digits in groups of one to eight,
// joined by '-' ("fr", "pt-BR", "de-CH-1996"). Empty: none given.
bool language_tag_valid(const std::string& tag) {
  // Counts the letters or digits in the current group. For "pt-BR": 'p' and 't' make 2, '-' resets
  // the count to 0, 'B' and 'R' make 2, and the string ends with group 2, so the tag is valid.
  size_t group = 0;
  for (char c : tag) {
    if (c == '-') {
      // A '-' with an empty group before it is refused, so "-fr" and "fr--CA" fail here.
      if (group == 0) return false;
      group = 0;
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      // A ninth character in one group is refused, so "abcdefghi" fails.
      if (++group > 8) return false;
    } else {
      // Any other character, including '_' or a space, is refused.
      return false;
    }
  }
  // An empty tag means no --lang was given and passes. Otherwise the last group must not be empty,
  // so "fr-" is refused.
  return tag.empty() || group > 0;
}

// --outdir takes named documents and writes files of its own making.
bool outdir_options_valid(const FormatterOptions& options, const std::vector<std::string>& named) {
  // --outdir with no operands is a usage error.
  if (named.empty()) {
    cli::usage_error(program, "--outdir needs the documents to format");
    return false;
  }
  for (const std::string& document : named) {
    // A single "-" anywhere among the operands refuses the whole command line.
    if (document == "-") {
      cli::usage_error(program, "--outdir formats named documents, not standard input");
      return false;
    }
  }
  // -o names one file and --outdir many, so the two cannot be given together.
  if (options.output) {
    cli::usage_error(program, "-o and --outdir cannot be given together");
    return false;
  }
  return true;
}

}  // namespace

// Each call starts from the option defaults, so nothing is left over from an earlier call.
std::optional<int> read_formatter_options(int argc, char** argv, FormatterOptions* options,
                                          std::span<const OtherFormat> formats) {
  *options = FormatterOptions{};
  bool help = false;
  bool version = false;
  // The flags each option sets; -k takes its argument.
  const std::pair<int, bool*> flags[] = {{opt_batch, &options->batch},
                                         {opt_safer, &options->safer},
                                         {opt_strict, &options->strict},
                                         {opt_help, &help},
                                         {opt_version, &version}};
  // Held as text until every option is read, then checked below.
  std::optional<std::string> format;
  std::optional<std::string> strict_level;
  std::optional<std::string> code_page;
  // Returning false, done here only for a bad -j, reports the option as refused.
  auto on_option = [&](int code, const char* argument) {
    if (code == 'k') options->encoding = argument;
    if (code == 'C') options->directory = argument;
    if (code == 'o') options->output = argument;
    if (code == 'T') format = argument;
    // A bare --strict passes a null argument: the flags loop still sets options->strict, and
    // strict_level stays empty.
    if (code == opt_strict && argument != nullptr) strict_level = argument;
    if (code == opt_code_page) code_page = argument;
    if (code == opt_lang) options->language = argument;
    if (code == opt_outdir) options->outdir = argument;
    if (code == 'j') {
      char* end = nullptr;
      errno = 0;
      const long jobs = std::strtol(argument, &end, 10);
      // end == argument catches an argument with no digits ("", "x"). *end catches trailing text
      // ("4x"). errno catches overflow. The range check refuses "0" and "257" and accepts "256".
      // strtol also accepts leading spaces and a sign, so " 4" and "+4" pass.
      if (end == argument || *end != '\0' || errno != 0 || jobs < 1 || jobs > max_jobs) {
        cli::usage_error(program, "invalid number of jobs '" + std::string(argument) + "' (1 to " +
                                      std::to_string(max_jobs) + ")");
        return false;
      }
      options->jobs = static_cast<int>(jobs);
    }
    // Runs for every code. Options that take a value match no entry and set no flag.
    for (auto [flag_code, flag] : flags) {
      if (flag_code == code) *flag = true;
    }
    return true;
  };
  std::vector<std::string> operands;
  // The colon after each letter means that short option takes an argument.
  if (!cli::read_command_line(program, argc, argv, "C:j:k:o:T:", long_options, on_option,
                              &operands)) {
    return exit_nothing_to_do;
  }
  // --help and --version act only when the rest of the line also reads cleanly. When both are
  // given, --help wins.
  if (help || version) {
    const int shown =
        cli::show(program, help ? usage_text : cli::version_text(program, "Quillex Formatter 2.5"));
    // The status depends on whether the text was written: a failed write gives exit_output_failed.
    return shown == 0 ? exit_done : exit_output_failed;
  }
  if (!options->outdir) {
    // Without --outdir, a second operand is an error. With no operand at all, document stays
    // unset.
    if (operands.size() > 1) {
      cli::usage_error(program, "extra operand '" + operands[1] +
                                    "' (several documents are formatted with --outdir=DIR)");
      return exit_nothing_to_do;
    }
    if (!operands.empty()) options->document = operands[0];
  } else if (!outdir_options_valid(*options, operands)) {
    return exit_nothing_to_do;
  }
  // documents holds the operands in both modes.
  options->documents = std::move(operands);
  // "printer", or no -T at all, leaves format null.
  if (format && *format != "printer") {
    std::string known = "printer";
    for (const OtherFormat& other : formats) {
      // The loop keeps going after a match so that `known` always lists every format. If two
      // formats shared a name, the last one would be chosen.
      if (*format == other.name) options->format = &other;
      // With formats a, b and c, `known` ends up as "printer, a, b or c": ", " comes before each
      // name except the last entry, which gets " or ".
      known += &other == &formats.back() ? " or " : ", ";
      known += other.name;
    }
    if (options->format == nullptr) {
      cli::usage_error(program, "invalid format '" + *format + "' (" + known + ")");
      return exit_nothing_to_do;
    }
  }
  // "all" is the only argument --strict accepts.
  if (strict_level && *strict_level != "all") {
    cli::usage_error(program, "invalid argument '" + *strict_level + "' for '--strict' (all)");
    return exit_nothing_to_do;
  }
  // Set only when --strict was given with an argument, and that argument has just been checked to
  // be "all".
  options->strict_all = strict_level.has_value();
  if (code_page) {
    // A negative result, or a number that CodePage::find does not know, is refused.
    options->code_page = code_page_number(*code_page);
    if (options->code_page < 0 || CodePage::find(options->code_page) == nullptr) {
      cli::usage_error(program, "invalid code page '" + *code_page + "'");
      return exit_nothing_to_do;
    }
  }
  // An empty language string passes, since it means no --lang was given.
  if (!language_tag_valid(options->language)) {
    cli::usage_error(program, "invalid language tag '" + options->language + "'");
    return exit_nothing_to_do;
  }
  // The printer's code page, 437 unless named: what text is converted into.
  set_printer_code_page(options->code_page);
  // Checked after the printer's code page is set; the usage text allows --encoding to name the
  // printer's code page.
  if (!source_encoding_known(options->encoding)) {
    cli::usage_error(program, "invalid encoding '" + options->encoding + "'");
    return exit_nothing_to_do;
  }
  // No status: the document or documents are to be formatted.
  return std::nullopt;
}
