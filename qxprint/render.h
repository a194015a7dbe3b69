// One printer stream rendered into one output: the reader, the printer model and a
// back end, with the settings the command line leaves to defaults (the system's paper,
// an 8-inch line centred on it, the date of SOURCE_DATE_EPOCH). qxprint renders its
// input this way, and qxfmt the stream of its own run (-T pdf), so that both give the
// same bytes for the same stream.
#pragma once

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

#include "code_page.h"
#include "options.h"
#include "output.h"
#include "paper_size.h"

namespace qxprint {

// Exit statuses of a rendering, which are qxprint's own.
constexpr int exit_done = 0;
constexpr int exit_failed = 1;       // the input could not be read, or no font
constexpr int exit_usage = 2;        // a wrong command line; with --strict, an unknown code
                                     // or a wrapped line
constexpr int exit_not_written = 3;  // the output could not be written

// Where one rendering reads and writes.
struct RenderStreams {
  std::FILE* in = nullptr;
  std::string input_name;  // as messages name the input ("standard input")
  std::string title;       // of a PDF or HTML page: the input file's name, or empty
  ByteSink* out = nullptr;
  std::string output_name;       // as messages name the output ("standard output")
  bool out_is_terminal = false;  // the ansi preview is in colour there by default
};

class StreamRenderer {
 public:
  // Messages read "PROGRAM: what failed: NAME: reason".
  explicit StreamRenderer(const char* program = program_name) : program_(program) {}

  // Takes the settings of `options` (the defaults of qxprint's command line for what it
  // does not name) and the format, and looks up the paper and the code page. The exit
  // status when they cannot be had (said on standard error), else nothing.
  std::optional<int> prepare(const Options& options, Format format);

  // Renders `streams.in` into `streams.out`. Returns the exit status; the output of a
  // rendering that failed is unfinished, for the caller to throw away. The reader's
  // findings (unknown printer codes, lines wider than the printable line) are said on
  // standard error and fail the rendering only with --strict.
  int render(const RenderStreams& streams);

  // "PROGRAM: what: name: reason" on standard error.
  void say(const std::string& what, const std::string& name, const std::string& reason) const;

 private:
  // The creation date of a PDF: SOURCE_DATE_EPOCH, or 1970-01-01 when unset, so that
  // the same input gives the same bytes.
  std::time_t document_date() const;

  const char* program_;
  Options options_;
  Format format_ = Format::pdf;
  Paper paper_;
  CodePage code_page_;
};

}  // namespace qxprint
