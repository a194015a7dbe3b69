// The recorded structure as CommonMark.
#include <algorithm>
#include <string>
#include <vector>

#include "export.h"
#include "export_blocks.h"
#include "export_markdown_inline.h"
#include "export_text.h"

namespace {

// A number CommonMark takes as an ordered list marker: one to nine digits.
bool list_marker(const ListItem& item) {
  return item.numeric && item.value >= 0 && item.value <= 999'999'999;
}

// The longest run of backticks in a line.
size_t backtick_run(std::string_view line) {
  if (line.find('`') == std::string_view::npos) return 0;
  size_t longest = 0;
  size_t run = 0;
  for (char c : line) {
    run = c == '`' ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Written part by part into a buffer that goes to the sink when it fills.
class MarkdownWriter : public DocumentWriter {
 public:
  explicit MarkdownWriter(ExportSink sink) : sink_(std::move(sink)) {}

  void write_part(const StructuredDocument& part) override {
    if (!title_done_) {
      title_done_ = true;
      if (!part.title.empty()) {
        begin_block(false);
        out_ += "# ";
        out_ += markdown_escape(part.title, false, true);
      }
    }
    roles_ = &part.font_roles;
    grouper_.group(part, [this](const Block& block) { write_block(block); });
  }

  void drain() override { flush(); }

  void finish() override {
    if (!out_.empty() || written_) out_ += '\n';
    flush();
  }

 private:
  void flush() {
    if (out_.empty()) return;
    sink_(out_);
    written_ = true;
    out_.clear();
  }

  // Blocks stand apart by one blank line; two lists next to each other would be one,
  // so a comment stands between them.
  void begin_block(bool list) {
    if (any_block_) out_ += "\n\n";
    if (list && last_was_list_) out_ += "<!-- -->\n\n";
    any_block_ = true;
    last_was_list_ = list;
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::paragraph:
        write_paragraph(block);
        return;
      case Block::preformatted:
        write_code_block(block.lines, [](const StyledText& line) { return line.text; });
        return;
      case Block::heading:
        begin_block(false);
        out_.append(static_cast<size_t>(std::clamp(block.level, 1, 6)), '#');
        out_ += ' ';
        out_ += markdown_escape(block.text, false, true);
        return;
      case Block::list:
        write_list(block);
        return;
      case Block::raw:
        if (block.raw_lines.empty()) return;
        write_code_block(block.raw_lines,
                         [](const std::string& line) { return std::string_view(line); });
        return;
      case Block::page_break:
        return;
    }
  }

  void write_paragraph(const Block& block) {
    paragraph_.clear();
    for (const StyledText& line : block.lines) {
      const size_t before = paragraph_.size();
      if (before > 0) paragraph_ += '\n';
      const size_t text_at = paragraph_.size();
      if (line.plain()) {
        append_markdown_escaped(line.text, &paragraph_);
      } else {
        append_markdown_styled_line(line, *roles_, &paragraph_);
      }
      if (paragraph_.size() == text_at) paragraph_.resize(before);  // a line that writes nothing
    }
    if (paragraph_.empty()) return;
    begin_block(false);
    out_ += paragraph_;
  }

  // A fenced code block of code page 437 lines, in UTF-8 with their tabs: the fence is
  // longer than any run of backticks inside.
  template <typename Lines, typename TextOf>
  void write_code_block(const Lines& lines, TextOf text_of) {
    size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, backtick_run(text_of(line)));
    const size_t fence = std::max<size_t>(3, longest + 1);
    begin_block(false);
    out_.append(fence, '`');
    out_ += '\n';
    for (const auto& line : lines) {
      append_utf8(text_of(line), true, &out_);
      out_ += '\n';
    }
    out_.append(fence, '`');
  }

  void write_list(const Block& block) {
    bool open = false;  // a list is being written
    for (const ListItem& item : block.items) {
      if (!list_marker(item)) {
        open = false;
        std::string text(item.number);
        if (!item.text.empty()) text.append(" ").append(item.text);
        begin_block(false);
        out_ += markdown_escape(text, true);
        continue;
      }
      if (open) {
        out_ += '\n';
      } else {
        begin_block(true);
        open = true;
      }
      out_ += std::to_string(item.value);
      out_ += '.';
      if (!item.text.empty()) {
        out_ += ' ';
        out_ += markdown_escape(item.text, true);
      }
    }
  }

  ExportSink sink_;
  std::string out_;
  std::string paragraph_;
  BlockGrouper grouper_;
  const std::array<FontRole, 50>* roles_ = nullptr;
  bool title_done_ = false;
  bool any_block_ = false;
  bool last_was_list_ = false;
  bool written_ = false;
};

}  // namespace

std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink) {
  return std::make_unique<MarkdownWriter>(std::move(sink));
}

std::string export_markdown(const StructuredDocument& document) {
  std::string out;
  MarkdownWriter writer([&out](std::string_view bytes) { out.append(bytes); });
  writer.write_part(document);
  writer.finish();
  return out;
}
