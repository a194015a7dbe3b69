// The printer stream of a run rendered as PDF.
#include "pdf_format.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "driver.h"
// The formatter's options.h: its folder comes before qxprint's on the include path.
#include "options.h"
#include "render.h"

namespace {

// What the reader's findings name: the stream, whose byte offsets they give, not the
// document.
std::string stream_name(const FormatterOptions& options) {
  if (!options.document) return "the printer stream of the document";
  if (*options.document == "-") return "the printer stream of standard input";
  return "the printer stream of " + *options.document;
}

int render_pdf(int stream, const FormatterOptions& options) {
  // qxprint's command line with nothing given but the code page.
  qxprint::Options settings;
  settings.code_page = options.code_page;
  qxprint::StreamRenderer renderer("qxfmt");
  if (renderer.prepare(settings, qxprint::Format::pdf)) return exit_output_failed;
  const std::string name = stream_name(options);
  const int fd = ::dup(stream);
  std::FILE* in = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
  if (in == nullptr) {
    renderer.say("cannot read", name, std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return exit_output_failed;
  }
  qxprint::ByteSink sink(stdout);
  qxprint::RenderStreams streams;
  streams.in = in;
  streams.input_name = name;
  streams.title = "";  // untitled, as qxprint leaves a stream it reads from a pipe
  streams.out = &sink;
  streams.output_name = "standard output";
  const int status = renderer.render(streams);
  std::fclose(in);
  return status == qxprint::exit_done ? exit_done : exit_output_failed;
}

constexpr OtherFormat formats[] = {
    {.name = "pdf",
     .extension = ".pdf",
     .render = render_pdf,
     .not_for_terminal = "PDF is binary: name a file with -o, or send it into a pipe"},
};

}  // namespace

std::span<const OtherFormat> pdf_formats() { return formats; }
