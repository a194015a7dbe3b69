// Placeholder: the recorded structure as a plain listing.
#include "export.h"

std::string export_markdown(const StructuredDocument& document) {
  std::string out;
  for (const StructureElement& e : document.elements) {
    out += std::to_string(static_cast<int>(e.kind)) + " ";
    out += e.number;
    out += "|";
    out += e.text.text;
    out += "|";
    for (const auto& r : e.text.runs) {
      out += std::to_string(r.end) + ":" + std::to_string(r.style.marks) + "/" +
             std::to_string(r.style.fonts) + " ";
    }
    out += "\n";
  }
  return out;
}

namespace {
class Placeholder : public DocumentWriter {
 public:
  explicit Placeholder(ExportSink sink) : sink_(std::move(sink)) {}
  void write_part(const StructuredDocument& part) override { sink_(export_markdown(part)); }
  void finish() override {}

 private:
  ExportSink sink_;
};
}  // namespace

std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink) {
  return std::make_unique<Placeholder>(std::move(sink));
}
std::unique_ptr<DocumentWriter> html_writer(ExportSink sink) {
  return std::make_unique<Placeholder>(std::move(sink));
}
