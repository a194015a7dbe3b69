// qxprint: shows and prints what the formatter writes. Reads a dot-matrix printer
// stream and renders it as the printer would have put it on paper: PDF pages, a
// preview on the terminal, plain text or HTML.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "atomic/atomic_file.h"
#include "cli/command_line.h"
#include "options.h"
#include "output.h"
#include "render.h"

namespace {

using namespace qxprint;

// Printed by --help. The exit statuses it lists are the exit_* constants returned below.
constexpr const char* usage_text =
    "Usage: qxprint [OPTION]... [FILE]\n"
    "Render a dot-matrix printer stream (what qxfmt writes) as PDF, a terminal\n"
    "preview, plain text or HTML. Without FILE, or with '-', read standard input.\n"
    "\n"
    "  -o, --output FILE      write to FILE ('-' for standard output)\n"
    "      --format FORMAT    pdf, ansi, text or html; otherwise from the output name\n"
    "                         (.pdf .txt .html .ans; a name without an extension:\n"
    "                         pdf; any other extension is refused); without -o,\n"
    "                         ansi on a terminal and text into a pipe\n"
    "      --paper PAPER      a4, letter, legal, any name the paper library knows, or\n"
    "                         WxH (8.5x11, 210x297mm); default: the system's paper\n"
    "      --form-length LEN  the printer's page length (default 11in: 66 lines)\n"
    "      --left LEN         printable origin from the paper's left edge\n"
    "                         (default: an 8-inch line centred on the paper)\n"
    "      --top LEN          top of the form from the paper's top edge (default 0)\n"
    "      --cpi N            starting pitch: 10, 12, 15, 17 or 20 (default 10)\n"
    "      --lpi N            starting lines per inch (default 6)\n"
    "      --pins 9|24        units of ESC 3, ESC A, ESC J (default 24)\n"
    "      --auto-lf          a carriage return also feeds a line\n"
    "      --font FAMILY      fontconfig family for PDF (default DejaVu Sans Mono)\n"
    "      --code-page N      the printer's code page, in every format: 437 (the\n"
    "                         default), 850, 852, 860, 863, 865, any the C library\n"
    "                         converts\n"
    "      --color[=WHEN]     colours in the ansi preview: always, never, auto\n"
    "      --strict           an unknown or cut-off printer code, or a line wider\n"
    "                         than the printable line, is an error (status 2)\n"
    "      --help, --version\n"
    "LEN is a number with an optional unit: in (default), mm, cm, pt.\n"
    "Options may come before or after FILE; '--' ends the options.\n"
    "Exit status: 0 done, 1 input unreadable or no font, 2 wrong command line or\n"
    "(--strict) a bad printer code or a wrapped line, 3 output not written.\n";

// Reports the message through the command-line library and gives the wrong-command-line status.
int usage_error(const std::string& message) {
  cli::usage_error(program_name, message);
  return exit_usage;
}

}  // namespace

int main(int argc, char** argv) {
  // With SIGPIPE ignored, a write into a closed pipe fails with EPIPE instead of ending the
  // process, so the error surfaces through the closing checks below.
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, reported
  Options options;
  // A false result ends the run with the usage status; nothing more is written here.
  if (!parse_options(argc, argv, &options)) return exit_usage;
  if (options.help || options.version) {
    const int shown =
        cli::show(program_name, options.help ? usage_text : cli::version_text(program_name));
    // Failing to write the help or version text counts as output not written.
    return shown == 0 ? exit_done : exit_not_written;
  }

  // An empty output name and "-" both mean standard output.
  const bool to_stdout = options.output.empty() || options.output == "-";
  Format format;
  if (options.format) {
    format = *options.format;
  } else if (!options.output.empty()) {
    // A name whose extension is none of the formats' is refused: out.docx must not
    // quietly hold a PDF.
    const std::string base = options.output.substr(options.output.rfind('/') + 1);
    const std::optional<Format> named = format_of_name(options.output);
    // The search starts at index 1 so that a leading dot, as in ".report", does not count as an
    // extension. Such a name, or one with no dot, falls through to PDF.
    if (!named && base.find('.', 1) != std::string::npos && !to_stdout) {
      return usage_error("-o " + options.output +
                         ": qxprint writes .pdf, .txt, .html and .ans; name one of these, or "
                         "give --format");
    }
    format = named.value_or(Format::pdf);
  } else {
    // Without --format or -o, the choice depends only on whether standard output is a terminal.
    format = isatty(STDOUT_FILENO) ? Format::ansi : Format::text;
  }
  // PDF is refused only on a terminal; a pipe or a named file receives it.
  if (format == Format::pdf && to_stdout && isatty(STDOUT_FILENO)) {
    return usage_error("PDF is binary: name a file with -o, or send it into a pipe");
  }
  StreamRenderer renderer;
  // prepare returns a status to exit with, or nothing when rendering can go ahead.
  if (std::optional<int> failed = renderer.prepare(options, format)) return *failed;

  const std::string input_name = options.input == "-" ? "standard input" : options.input;
  std::FILE* in = options.input == "-" ? stdin : std::fopen(options.input.c_str(), "rb");
  if (in == nullptr) {
    renderer.say("cannot read", input_name, std::strerror(errno));
    return exit_failed;
  }

  // A named output is written under a temporary name and put in place only when
  // complete: an error or a signal leaves no half-written file behind, and a file of
  // that name as it was.
  const std::string output_name = to_stdout ? "standard output" : options.output;
  atomic_io::AtomicFile output_file;
  std::FILE* out = stdout;
  if (!to_stdout) {
    // The atomic file's descriptor is wrapped in a stdio stream. Only after that succeeds is the
    // descriptor released, so that fclose alone closes it.
    out = output_file.open(options.output) ? fdopen(output_file.fd(), "wb") : nullptr;
    if (out == nullptr) {
      renderer.say("cannot write", output_name, std::strerror(errno));
      return exit_not_written;
    }
    output_file.release_descriptor();  // the stream closes it
  }
  ByteSink sink(out);
  RenderStreams streams;
  streams.in = in;
  streams.input_name = input_name;
  streams.title = options.input == "-" ? "" : options.input;
  streams.out = &sink;
  streams.output_name = output_name;
  streams.out_is_terminal = to_stdout && isatty(STDOUT_FILENO);
  const int status = renderer.render(streams);
  if (status != exit_done) {
    // On failure the stream is closed and the temporary file discarded, leaving any earlier file
    // of that name untouched. Standard output is left as it is.
    if (!to_stdout) {
      std::fclose(out);
      output_file.abort();
    }
    return status;
  }
  // errno is cleared so that a failure which sets no errno is reported as EIO.
  errno = 0;
  if (!to_stdout && (std::fclose(out) != 0 || !output_file.commit())) {
    const int error_code = errno != 0 ? errno : EIO;
    // EPIPE is not reported; the status is still exit_not_written.
    if (error_code != EPIPE) renderer.say("cannot write", output_name, std::strerror(error_code));
    output_file.abort();
    return exit_not_written;
  }
  // The input is closed only on this path, and standard input is never closed.
  if (in != stdin) std::fclose(in);
  return 0;
}
