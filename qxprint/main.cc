// qxprint: shows and prints what the formatter writes. Reads a dot-matrix printer
// stream and renders it as the printer would have put it on paper: PDF pages, a
// preview on the terminal, plain text or HTML.
#include <malloc.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "atomic/atomic_file.h"
#include "cli/command_line.h"
#include "code_page.h"
#include "options.h"
#include "output.h"
#include "paper_size.h"
#include "printer_model.h"
#include "reader.h"

namespace {

using namespace qxprint;

constexpr int exit_failed = 1;       // the input could not be read, or no font
constexpr int exit_usage = 2;        // a wrong command line; with --strict, an unknown code
                                     // or a wrapped line
constexpr int exit_not_written = 3;  // the output could not be written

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

void say(const std::string& what, const std::string& name, const std::string& reason) {
  std::cerr << "qxprint: " << what << ": " << name << ": " << reason << '\n';
}

int usage_error(const std::string& message) {
  cli::usage_error(program_name, message);
  return exit_usage;
}

// The printer model, with the reader's findings said on standard error.
class ReportingModel : public PrinterModel {
 public:
  ReportingModel(const PrinterSettings& settings, PageSink& sink, std::string name, bool strict)
      : PrinterModel(settings, sink), name_(std::move(name)), strict_(strict) {}

  void on_unknown(uint64_t offset, const std::string& what) override {
    say("unknown printer code", name_, "byte " + std::to_string(offset) + ": " + what);
    bad_ = true;
  }
  void on_truncated(uint64_t offset, const std::string& what) override {
    say("cut-off printer code", name_,
        "byte " + std::to_string(offset) + ": the input ends inside " + what +
            ", which is skipped");
    bad_ = true;
  }
  bool stop() const { return strict_ && bad_; }

  // Lines the printer wrapped at the right margin, said once for the whole input; with
  // --strict, an error.
  bool report_wrapped() const {
    const Wrapped& w = wrapped();
    if (w.lines == 0) return true;
    const std::string where =
        "page " + std::to_string(w.first_page) + ", line " + std::to_string(w.first_line);
    say("lines wider than the printable line", name_,
        w.lines == 1 ? "1 line wrapped, on " + where
                     : std::to_string(w.lines) + " lines wrapped, the first on " + where);
    return !strict_;
  }

 private:
  std::string name_;
  bool strict_;
  bool bad_ = false;
};

std::time_t document_date() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long value = std::strtoll(epoch, &end, 10);
    if (*end == '\0' && value >= 0) return static_cast<std::time_t>(value);
    say("ignored", "SOURCE_DATE_EPOCH", "not a number of seconds");
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);  // a closed pipe is a failed write, reported
  // The PDF library compresses every page with fresh buffers of a few hundred KB; kept
  // in the heap rather than mapped and unmapped each time, they cost no page faults.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  Options options;
  if (!parse_options(argc, argv, &options)) return exit_usage;
  if (options.help) {
    std::cout << usage_text;
    return 0;
  }
  if (options.version) {
    std::cout << cli::version_text(program_name);
    return 0;
  }

  const bool to_stdout = options.output.empty() || options.output == "-";
  Format format;
  if (options.format) {
    format = *options.format;
  } else if (!options.output.empty()) {
    // A name whose extension is none of the formats' is refused: out.docx must not
    // quietly hold a PDF.
    const std::string base = options.output.substr(options.output.rfind('/') + 1);
    const std::optional<Format> named = format_of_name(options.output);
    if (!named && base.find('.', 1) != std::string::npos && !to_stdout) {
      return usage_error("-o " + options.output +
                         ": qxprint writes .pdf, .txt, .html and .ans; name one of these, or "
                         "give --format");
    }
    format = named.value_or(Format::pdf);
  } else {
    format = isatty(STDOUT_FILENO) ? Format::ansi : Format::text;
  }
  if (format == Format::pdf && to_stdout && isatty(STDOUT_FILENO)) {
    return usage_error("PDF is binary: name a file with -o, or send it into a pipe");
  }
  std::string error;
  Paper paper;
  if (!find_paper(options.paper, &paper, &error)) return usage_error("--paper: " + error);

  CodePage cp;
  if (!cp.open(options.code_page, &error)) {
    say("cannot start", "iconv", error);
    return exit_failed;
  }

  const std::string input_name = options.input == "-" ? "standard input" : options.input;
  std::FILE* in = options.input == "-" ? stdin : std::fopen(options.input.c_str(), "rb");
  if (in == nullptr) {
    say("cannot read", input_name, std::strerror(errno));
    return exit_failed;
  }

  // A named output is written under a temporary name and put in place only when
  // complete: an error or a signal leaves no half-written file behind, and a file of
  // that name as it was.
  const std::string output_name = to_stdout ? "standard output" : options.output;
  atomic_io::AtomicFile output_file;
  std::FILE* out = stdout;
  if (!to_stdout) {
    out = output_file.open(options.output) ? fdopen(output_file.fd(), "wb") : nullptr;
    if (out == nullptr) {
      say("cannot write", output_name, std::strerror(errno));
      return exit_not_written;
    }
    output_file.release_descriptor();  // the stream closes it
  }
  ByteSink sink(out);
  std::unique_ptr<PageWriter> writer;
  auto discard_output = [&] {
    writer.reset();
    if (!to_stdout) {
      std::fclose(out);
      output_file.abort();
    }
  };
  const std::string title = options.input == "-" ? "" : options.input;
  switch (format) {
    case Format::text:
      writer = make_text_writer(sink, cp);
      break;
    case Format::html:
      writer = make_html_writer(sink, cp, title);
      break;
    case Format::ansi: {
      const bool colour = options.colour == When::always ||
                          (options.colour == When::auto_ && to_stdout && isatty(STDOUT_FILENO));
      writer = make_ansi_writer(sink, cp, colour);
      break;
    }
    case Format::pdf: {
      PdfSettings pdf;
      pdf.paper_width = paper.width;
      pdf.paper_height = paper.height;
      // By default an 8-inch line stands in the middle of the paper (to a whole point).
      pdf.left = options.left.value_or(
          std::max<Units>(0, (paper.width - inches(8)) / 2 / per_point * per_point));
      pdf.top = options.top;
      pdf.font = options.font;
      pdf.date = document_date();
      pdf.title = title;
      std::string substitute;
      writer = make_pdf_writer(sink, cp, pdf, &error, &substitute);
      if (!writer) {
        say("cannot find a font", options.font, error);
        discard_output();
        return exit_failed;
      }
      if (!substitute.empty()) say("font not installed", options.font, "using " + substitute);
      break;
    }
  }

  PrinterSettings settings;
  settings.pins = options.pins;
  settings.form_length = options.form_length;
  settings.line_spacing = per_inch / options.lpi;
  settings.cpi = options.cpi;
  settings.auto_lf = options.auto_lf;
  ReportingModel model(settings, *writer, input_name, options.strict);
  Reader reader(options.pins);

  std::vector<uint8_t> buffer(1 << 16);
  bool read_failed = false;
  while (!model.stop() && !sink.failed()) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
    if (n > 0) reader.feed(std::span<const uint8_t>(buffer.data(), n), model);
    if (n < buffer.size()) {
      read_failed = std::ferror(in) != 0;
      break;
    }
  }
  if (read_failed) {
    say("cannot read", input_name, std::strerror(errno));
    discard_output();
    return exit_failed;
  }
  if (!model.stop()) reader.finish(model);
  if (model.stop()) {
    discard_output();
    return exit_usage;
  }
  model.finish();
  // After a failed write the count covers only what was read, and a reader that stopped
  // early (| head) wants no message.
  if (!sink.failed() && !model.report_wrapped()) {
    discard_output();
    return exit_usage;
  }
  const bool written = writer->finish();
  if (writer->enlarged_pages() > 0) {
    say("pages larger than the paper", paper.name,
        std::to_string(writer->enlarged_pages()) +
            " page(s) made larger to hold all of their text");
  }
  writer.reset();
  errno = 0;
  if (!written || (!to_stdout && (std::fclose(out) != 0 || !output_file.commit()))) {
    const int error_code = sink.error() != 0 ? sink.error() : (errno != 0 ? errno : EIO);
    // A reader that stops early (| head) ends the run quietly, as in the other programs.
    if (error_code != EPIPE) say("cannot write", output_name, std::strerror(error_code));
    output_file.abort();
    return exit_not_written;
  }
  if (in != stdin) std::fclose(in);
  return 0;
}
