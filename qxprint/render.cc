#include "render.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <span>
#include <vector>

#include "cli/command_line.h"
#include "printer_model.h"
#include "reader.h"

namespace qxprint {

namespace {

// The printer model, with the reader's findings said on standard error.
class ReportingModel : public PrinterModel {
 public:
  ReportingModel(const PrinterSettings& settings, PageSink& sink, const StreamRenderer& says,
                 std::string name, bool strict)
      : PrinterModel(settings, sink), says_(says), name_(std::move(name)), strict_(strict) {}

  void on_unknown(uint64_t offset, const std::string& what) override {
    says_.say("unknown printer code", name_, "byte " + std::to_string(offset) + ": " + what);
    bad_ = true;
  }
  void on_truncated(uint64_t offset, const std::string& what) override {
    says_.say("cut-off printer code", name_,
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
    says_.say("lines wider than the printable line", name_,
              w.lines == 1 ? "1 line wrapped, on " + where
                           : std::to_string(w.lines) + " lines wrapped, the first on " + where);
    return !strict_;
  }

 private:
  const StreamRenderer& says_;
  std::string name_;
  bool strict_;
  bool bad_ = false;
};

}  // namespace

std::time_t StreamRenderer::document_date() const {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    const long long value = std::strtoll(epoch, &end, 10);
    if (*end == '\0' && value >= 0) return static_cast<std::time_t>(value);
    say("ignored", "SOURCE_DATE_EPOCH", "not a number of seconds");
  }
  return 0;
}

void StreamRenderer::say(const std::string& what, const std::string& name,
                         const std::string& reason) const {
  std::cerr << program_ << ": " << what << ": " << name << ": " << reason << '\n';
}

std::optional<int> StreamRenderer::prepare(const Options& options, Format format) {
  options_ = options;
  format_ = format;
  std::string error;
  if (!find_paper(options.paper, &paper_, &error)) {
    cli::usage_error(program_, "--paper: " + error);
    return exit_usage;
  }
  if (!code_page_.open(options.code_page, &error)) {
    say("cannot start", "iconv", error);
    return exit_failed;
  }
  return std::nullopt;
}

int StreamRenderer::render(const RenderStreams& streams) {
  // The PDF library compresses every page with fresh buffers of a few hundred KB; kept
  // in the heap rather than mapped and unmapped each time, they cost no page faults.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  ByteSink& sink = *streams.out;
  std::unique_ptr<PageWriter> writer;
  switch (format_) {
    case Format::text:
      writer = make_text_writer(sink, code_page_);
      break;
    case Format::html:
      writer = make_html_writer(sink, code_page_, streams.title);
      break;
    case Format::ansi: {
      const bool colour = options_.colour == When::always ||
                          (options_.colour == When::auto_ && streams.out_is_terminal);
      writer = make_ansi_writer(sink, code_page_, colour);
      break;
    }
    case Format::pdf: {
      PdfSettings pdf;
      pdf.paper_width = paper_.width;
      pdf.paper_height = paper_.height;
      // By default an 8-inch line stands in the middle of the paper (to a whole point).
      pdf.left = options_.left.value_or(
          std::max<Units>(0, (paper_.width - inches(8)) / 2 / per_point * per_point));
      pdf.top = options_.top;
      pdf.pins = options_.pins;
      pdf.font = options_.font;
      pdf.date = document_date();
      pdf.title = streams.title;
      std::string error;
      std::string substitute;
      writer = make_pdf_writer(sink, code_page_, pdf, &error, &substitute);
      if (!writer) {
        say("cannot find a font", options_.font, error);
        return exit_failed;
      }
      if (!substitute.empty()) say("font not installed", options_.font, "using " + substitute);
      break;
    }
  }

  PrinterSettings settings;
  settings.pins = options_.pins;
  settings.form_length = options_.form_length;
  settings.line_spacing = per_inch / options_.lpi;
  settings.cpi = options_.cpi;
  settings.auto_lf = options_.auto_lf;
  ReportingModel model(settings, *writer, *this, streams.input_name, options_.strict);
  Reader reader(options_.pins);

  std::vector<uint8_t> buffer(1 << 16);
  bool read_failed = false;
  while (!model.stop() && !sink.failed()) {
    const size_t n = std::fread(buffer.data(), 1, buffer.size(), streams.in);
    if (n > 0) reader.feed(std::span<const uint8_t>(buffer.data(), n), model);
    if (n < buffer.size()) {
      read_failed = std::ferror(streams.in) != 0;
      break;
    }
  }
  if (read_failed) {
    say("cannot read", streams.input_name, std::strerror(errno));
    return exit_failed;
  }
  if (!model.stop()) reader.finish(model);
  if (model.stop()) return exit_usage;
  model.finish();
  // After a failed write the count covers only what was read, and a reader that stopped
  // early (| head) wants no message.
  if (!sink.failed() && !model.report_wrapped()) return exit_usage;
  const bool written = writer->finish();
  if (writer->enlarged_pages() > 0) {
    say("pages larger than the paper", paper_.name,
        std::to_string(writer->enlarged_pages()) +
            " page(s) made larger to hold all of their text");
  }
  writer.reset();
  if (!written) {
    const int error_code = sink.error() != 0 ? sink.error() : EIO;
    // A reader that stops early (| head) ends the run quietly, as in the other programs.
    if (error_code != EPIPE) say("cannot write", streams.output_name, std::strerror(error_code));
    return exit_not_written;
  }
  return exit_done;
}

}  // namespace qxprint
