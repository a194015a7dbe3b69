// The table of formats a run writes besides the printer stream.
#include "run.h"

namespace {

template <WriterMaker make>
std::unique_ptr<StructureListener> start(const FormatterOptions& options) {
  return start_export(options, make);
}

constexpr OtherFormat formats[] = {
    {"markdown", ".md", start<markdown_writer>},
    {"html", ".html", start<html_writer>},
};

}  // namespace

std::span<const OtherFormat> export_formats() { return formats; }
