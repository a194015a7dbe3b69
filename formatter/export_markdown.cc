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

// A fenced code block: the fence is longer than any run of backticks inside.
std::string code_block(const std::vector<std::string>& lines) {
  size_t longest = 0;
  for (const std::string& line : lines) {
    size_t run = 0;
    for (char c : line) {
      run = c == '`' ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  const std::string fence(std::max<size_t>(3, longest + 1), '`');
  std::string out = fence + "\n";
  for (const std::string& line : lines) out += line + "\n";
  return out + fence;
}

class MarkdownWriter {
 public:
  explicit MarkdownWriter(const StructuredDocument& document) : document_(document) {}

  std::string write() {
    if (!document_.title.empty()) add("# " + markdown_escape(document_.title, false, true));
    for (const Block& block : group_blocks(document_)) write_block(block);
    std::string out;
    for (const std::string& part : parts_) out += (out.empty() ? "" : "\n\n") + part;
    return out.empty() ? out : out + "\n";
  }

 private:
  void add(std::string part, bool list = false) {
    // Two lists next to each other would be one: a comment stands between them.
    if (list && last_was_list_) parts_.push_back("<!-- -->");
    parts_.push_back(std::move(part));
    last_was_list_ = list;
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::paragraph: {
        std::string text;
        for (const StyledText& line : block.lines) {
          std::string written = markdown_styled_line(line, document_.font_roles);
          if (written.empty()) continue;
          text += (text.empty() ? "" : "\n") + written;
        }
        if (!text.empty()) add(text);
        return;
      }
      case Block::preformatted: {
        std::vector<std::string> lines;
        for (const StyledText& line : block.lines) lines.push_back(utf8_text(line.text, true));
        add(code_block(lines));
        return;
      }
      case Block::heading:
        add(std::string(static_cast<size_t>(std::clamp(block.level, 1, 6)), '#') + " " +
            markdown_escape(block.text, false, true));
        return;
      case Block::list:
        write_list(block);
        return;
      case Block::raw: {
        if (block.raw_lines.empty()) return;
        std::vector<std::string> lines;
        for (const std::string& line : block.raw_lines) lines.push_back(utf8_text(line, true));
        add(code_block(lines));
        return;
      }
      case Block::page_break:
        return;
    }
  }

  void write_list(const Block& block) {
    std::string list;
    for (const ListItem& item : block.items) {
      if (!list_marker(item)) {
        if (!list.empty()) add(list, true);
        list.clear();
        const std::string text = item.text.empty() ? item.number : item.number + " " + item.text;
        add(markdown_escape(text, true));
        continue;
      }
      if (!list.empty()) list += "\n";
      list += std::to_string(item.value) + ".";
      if (!item.text.empty()) list += " " + markdown_escape(item.text, true);
    }
    if (!list.empty()) add(list, true);
  }

  const StructuredDocument& document_;
  std::vector<std::string> parts_;
  bool last_was_list_ = false;
};

}  // namespace

std::string export_markdown(const StructuredDocument& document) {
  return MarkdownWriter(document).write();
}
