// A run that writes the document model: the record of each part grouped into blocks and
// handed to the writer as soon as the part is complete.
#include "run.h"

#include <utility>

#include "options.h"
#include "output.h"
#include "pc/text_stream.h"
#include "recorder.h"

namespace {

class ExportRun : public StructureListener {
 public:
  ExportRun(const FormatterOptions& options, WriterMaker make)
      : writer_(make([](std::string_view bytes) {
          dos_stdout().write_unchanged(bytes.data(), bytes.size());
        })),
        recorder_(record_, &discarded_, [this](StructuredDocument& part) { writer_.write(part); }) {
    record_.document_name = options.document.value_or("");
    record_.language = options.language;
    // The printer stream is made as always, for the state it leaves, but its lines are
    // dropped; what is written around them (an included file's bytes) is kept here.
    out_capture(&discarded_, true);
  }
  ~ExportRun() override { out_capture(nullptr); }

  void text_line(std::string_view printed, const TaggedLine& tags, bool had_tab) override {
    recorder_.text_line(printed, tags, had_tab);
  }
  void numbered_line(int level, std::string_view line, size_t number_length,
                     std::string_view as_read) override {
    recorder_.numbered_line(level, line, number_length, as_read);
  }
  void page_break() override { recorder_.page_break(); }
  void contents_entry(std::string_view text) override { recorder_.contents_entry(text); }
  void line_cut(bool goes_on) override { recorder_.line_cut(goes_on); }
  void begin_raw_block(std::string_view name) override { recorder_.begin_raw_block(name); }
  void end_raw_block() override { recorder_.end_raw_block(); }
  void finish() override {
    out_capture(nullptr);
    writer_.finish(record_);
  }

 private:
  StructuredDocument record_;
  std::string discarded_;
  PartWriter writer_;
  StructureRecorder recorder_;
};

}  // namespace

void PartWriter::write(const StructuredDocument& part) {
  if (!begun_) {
    begun_ = true;
    DocumentInfo info;
    info.title = part.title;
    info.name = part.document_name;
    info.language = part.language;
    info.font_roles = part.font_roles;
    writer_->begin(info);
    grouper_.set_body_indent(body_indent(part));
    grouper_.set_text_width(text_width(part));
  }
  grouper_.group(part, [this](const Block& block) { writer_->write(block); });
}

void PartWriter::finish(const StructuredDocument& last) {
  write(last);
  writer_->finish();
}

std::unique_ptr<StructureListener> start_export(const FormatterOptions& options, WriterMaker make) {
  return std::make_unique<ExportRun>(options, make);
}

std::string export_document(const StructuredDocument& document, WriterMaker make) {
  std::string out;
  PartWriter writer(make([&out](std::string_view bytes) { out.append(bytes); }));
  writer.finish(document);
  return out;
}
