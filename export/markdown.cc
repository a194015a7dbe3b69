// The recorded structure as CommonMark.
#include <algorithm>
#include <string>
#include <vector>

#include "characters.h"
#include "markdown_inline.h"
#include "writer.h"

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

// The document as CommonMark: the title in a metadata block, then the blocks, each
// after the blank line that parts blocks.
class MarkdownWriter : public DocumentWriter {
 public:
  explicit MarkdownWriter(ExportSink sink) : sink_(std::move(sink)) {}

  void begin(const DocumentInfo& document) override {
    roles = document.font_roles;
    if (document.title.empty()) return;
    // The title is the document's, not its first chapter: a metadata block, which
    // pandoc takes for the title (a word processor's Title, not Heading 1). Its value
    // is read as Markdown, so it is escaped as text first, then as a quoted string.
    out += "---\ntitle: \"";
    for (char c : markdown_escape(document.title, false, true)) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += "\"\n---";
    any_block = true;
    send();
  }

  void write(const Block& block) override {
    write_block(block);
    send();
  }

  void finish() override {
    if (any_block) sink_("\n");
  }

 private:
  ExportSink sink_;
  std::string out;             // the block being written
  bool any_block = false;      // a block is written
  bool last_was_list = false;  // the last block written is a list
  std::string paragraph;       // room for a paragraph being written
  std::array<FontRole, 50> roles{};

  void send() {
    if (out.empty()) return;
    sink_(out);
    out.clear();
  }

  // Blocks stand apart by one blank line; two lists next to each other would be one,
  // so a comment stands between them.
  void begin_block(bool list) {
    if (any_block) {
      out += "\n\n";
      if (list && last_was_list) out += "<!-- -->\n\n";
    }
    any_block = true;
    last_was_list = list;
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::paragraph:
        write_paragraph(block);
        return;
      case Block::preformatted:
      case Block::table:  // columns keep their places in a code block
        write_code_block(block.lines, [](const StyledText& line) { return line.text; });
        return;
      case Block::heading:
        begin_block(false);
        out.append(static_cast<size_t>(std::clamp(block.level, 1, 6)), '#');
        out += ' ';
        out += markdown_escape(block.text, false, true);
        return;
      case Block::list:
        write_list(block);
        return;
      case Block::bullets:
        write_bullets(block);
        return;
      case Block::raw:
        if (block.raw_lines.empty()) return;
        write_code_block(block.raw_lines,
                         [](const std::string& line) { return std::string_view(line); });
        return;
      case Block::page_break:
      case Block::contents_entry:  // Markdown has no contents list
        return;
    }
  }

  void write_paragraph(const Block& block) {
    paragraph.clear();
    for (size_t k = 0; k < block.lines.size(); ++k) {
      const StyledText& line = block.lines[k];
      const size_t before = paragraph.size();
      // A break the writer made is a hard line break: a backslash at the line's end.
      if (before > 0 && k > 0 && k - 1 < block.breaks.size() && block.breaks[k - 1]) {
        paragraph += '\\';
      }
      if (before > 0) paragraph += '\n';
      const size_t text_at = paragraph.size();
      if (line.plain()) {
        append_markdown_escaped(line.text, &paragraph);
      } else {
        append_markdown_styled_line(line, roles, &paragraph);
      }
      if (paragraph.size() == text_at) paragraph.resize(before);  // a line that writes nothing
    }
    if (paragraph.empty()) return;
    begin_block(false);
    out += paragraph;
  }

  // A fenced code block of code page 437 lines, in UTF-8 with their tabs: the fence is
  // longer than any run of backticks inside.
  template <typename Lines, typename TextOf>
  void write_code_block(const Lines& lines, TextOf text_of) {
    size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, backtick_run(text_of(line)));
    const size_t fence = std::max<size_t>(3, longest + 1);
    begin_block(false);
    out.append(fence, '`');
    out += '\n';
    for (const auto& line : lines) {
      append_utf8(text_of(line), true, &out);
      out += '\n';
    }
    out.append(fence, '`');
  }

  void write_list(const Block& block) {
    bool open = false;  // a list is being written
    for (const ListItem& item : block.items) {
      if (!list_marker(item)) {
        open = false;
        std::string text(item.number);
        if (!item.text.empty()) text.append(" ").append(item.text);
        begin_block(false);
        out += markdown_escape(text, true);
        write_more(item, 0);
        continue;
      }
      if (open) {
        out += '\n';
      } else {
        begin_block(true);
        open = true;
      }
      const std::string marker = std::to_string(item.value) + '.';
      out += marker;
      if (!item.text.empty()) {
        out += ' ';
        out += markdown_escape(item.text, true);
      }
      write_more(item, marker.size() + 1);
    }
  }

  // "- text", nested two spaces a level, the lines going on indented to the text.
  void write_bullets(const Block& block) {
    begin_block(true);
    bool first = true;
    for (const Bullet& item : block.bullet_items) {
      if (!first) out += '\n';
      first = false;
      const size_t indent = 2 * static_cast<size_t>(item.depth);
      out.append(indent, ' ');
      out += "- ";
      for (size_t k = 0; k < item.lines.size(); ++k) {
        if (k > 0) {
          out += '\n';
          out.append(indent + 2, ' ');
        }
        const StyledText& line = item.lines[k];
        if (line.plain()) {
          append_markdown_escaped(line.text, &out);
        } else {
          append_markdown_styled_line(line, roles, &out);
        }
      }
    }
  }

  // The lines an entry's text goes on with, indented to its text.
  void write_more(const ListItem& item, size_t indent) {
    for (const StyledText& line : item.more) {
      out += '\n';
      out.append(indent, ' ');
      if (line.plain()) {
        append_markdown_escaped(line.text, &out);
      } else {
        append_markdown_styled_line(line, roles, &out);
      }
    }
  }
};

}  // namespace

std::unique_ptr<DocumentWriter> markdown_writer(ExportSink sink) {
  return std::make_unique<MarkdownWriter>(std::move(sink));
}
