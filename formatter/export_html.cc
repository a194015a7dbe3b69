// The recorded structure as one HTML5 page.
#include <algorithm>
#include <bitset>
#include <set>
#include <string>
#include <vector>

#include "export.h"
#include "export_blocks.h"
#include "export_styles.h"
#include "export_text.h"
#include "pc/encoding.h"

namespace {

// Tags of styled text: strong, u, em, then a span per font of role other.
constexpr size_t tag_count = 3 + 50;
using Tags = std::bitset<tag_count>;

Tags tags_of(const TextStyle& style, const std::array<FontRole, 50>& roles) {
  const Look look = look_of(style, roles);
  Tags tags;
  tags[0] = look.strong;
  tags[1] = look.underline;
  tags[2] = look.italic;
  for (size_t k = 0; k < 50; ++k) tags[3 + k] = (look.other_fonts >> k & 1) != 0;
  return tags;
}

std::string open_tag(size_t tag) {
  switch (tag) {
    case 0:
      return "<strong>";
    case 1:
      return "<u>";
    case 2:
      return "<em>";
    default:
      return "<span class=\"font-" + std::to_string(tag - 3) + "\">";
  }
}

std::string close_tag(size_t tag) {
  switch (tag) {
    case 0:
      return "</strong>";
    case 1:
      return "</u>";
    case 2:
      return "</em>";
    default:
      return "</span>";
  }
}

// Styled text with its tags properly nested: where a tag ends, the tags opened inside
// it close too and open again; of tags opening together the longer lasting is outside.
std::string styled_html(const StyledText& line, const std::array<FontRole, 50>& roles) {
  const std::string& text = line.text;
  std::vector<Tags> on(text.size());
  size_t start = 0;
  for (const StyledText::Run& run : line.runs) {
    const Tags tags = tags_of(run.style, roles);
    for (size_t k = start; k < run.end && k < on.size(); ++k) on[k] = tags;
    start = run.end;
  }
  std::string out;
  std::vector<size_t> stack;
  for (size_t i = 0; i <= text.size(); ++i) {
    const Tags want = i < text.size() ? on[i] : Tags();
    size_t keep = 0;
    while (keep < stack.size() && want[stack[keep]]) ++keep;
    while (stack.size() > keep) {
      out += close_tag(stack.back());
      stack.pop_back();
    }
    Tags have;
    for (size_t tag : stack) have[tag] = true;
    std::vector<std::pair<size_t, size_t>> opening;  // (how far it lasts, tag)
    for (size_t tag = 0; tag < tag_count; ++tag) {
      if (!want[tag] || have[tag]) continue;
      size_t end = i;
      while (end < text.size() && on[end][tag]) ++end;
      opening.emplace_back(end, tag);
    }
    std::stable_sort(opening.begin(), opening.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [end, tag] : opening) {
      out += open_tag(tag);
      stack.push_back(tag);
    }
    if (i < text.size()) out += html_escape(std::string_view(text).substr(i, 1), true);
  }
  return out;
}

// "section-" and the number's groups: "2.1." is section-2-1, a group "-3" is n3.
std::string anchor_base(std::string_view number) {
  std::string anchor = "section";
  size_t k = 0;
  while (k < number.size()) {
    size_t end = number.find('.', k);
    if (end == std::string_view::npos) end = number.size();
    std::string_view group = number.substr(k, end - k);
    if (!group.empty()) {
      anchor += '-';
      if (group.front() == '-') {
        anchor += 'n';
        group.remove_prefix(1);
      }
      for (char c : group) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
          anchor += c;
        }
      }
    }
    k = end + 1;
  }
  return anchor;
}

// The last part of a file name, as UTF-8.
std::string name_title(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  TextScan scan;
  scan.feed(last.data(), last.size());
  if (scan.valid_text()) {
    std::string kept;
    for (char c : last) {
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    }
    return kept;
  }
  return utf8_text(last);
}

const char* const style_sheet =
    "body { max-width: 46em; margin: 0 auto; padding: 1em; line-height: 1.45; }\n"
    "pre { font-family: monospace; overflow-x: auto; }\n"
    ".title { font-size: 1.4em; font-weight: bold; }\n"
    ".toc ul { list-style: none; padding-left: 0; }\n"
    ".toc-title { font-weight: bold; }\n"
    ".toc-level-2 { padding-left: 1.5em; }\n"
    ".toc-level-3 { padding-left: 3em; }\n"
    ".toc-level-4 { padding-left: 4.5em; }\n"
    ".toc-level-5 { padding-left: 6em; }\n"
    ".toc-level-6, .toc-level-7, .toc-level-8, .toc-level-9, .toc-level-10 "
    "{ padding-left: 7.5em; }\n"
    ".page-break { border-top: 1px dashed #999; margin: 2em 0; }\n"
    "@media print {\n"
    "  .page-break { break-after: page; border: none; margin: 0; }\n"
    "}\n";

class HtmlWriter {
 public:
  explicit HtmlWriter(const StructuredDocument& document)
      : document_(document), blocks_(group_blocks(document)) {}

  std::string write() {
    std::vector<std::string> anchors = make_anchors();
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"qxfmt\">\n";
    out += "<title>" + page_title() + "</title>\n";
    out += std::string("<style>\n") + style_sheet + "</style>\n</head>\n<body>\n";
    if (!document_.title.empty()) {
      out += "<header><p class=\"title\">" + html_escape(document_.title) + "</p></header>\n";
    }
    out += contents(anchors);
    out += "<main>\n";
    bool content_before = false;
    bool break_pending = false;
    size_t heading = 0;
    for (const Block& block : blocks_) {
      if (block.kind == Block::page_break) {
        break_pending = content_before;
        continue;
      }
      std::string written =
          write_block(block, block.kind == Block::heading ? anchors[heading++] : std::string());
      if (written.empty()) continue;
      if (break_pending) out += "<div class=\"page-break\"></div>\n";
      break_pending = false;
      content_before = true;
      out += written;
    }
    return out + "</main>\n</body>\n</html>\n";
  }

 private:
  std::vector<std::string> make_anchors() const {
    std::vector<std::string> anchors;
    std::set<std::string> used;
    for (const Block& block : blocks_) {
      if (block.kind != Block::heading) continue;
      const std::string base = anchor_base(block.number);
      std::string anchor = base;
      for (int n = 2; used.count(anchor) != 0; ++n) anchor = base + "-" + std::to_string(n);
      used.insert(anchor);
      anchors.push_back(anchor);
    }
    return anchors;
  }

  std::string page_title() const {
    if (!document_.title.empty()) return html_escape(document_.title);
    for (const Block& block : blocks_) {
      if (block.kind == Block::heading) return html_escape(block.text);
    }
    const std::string name = name_title(document_.document_name);
    return name.empty() ? "Document" : html_escape_utf8(name);
  }

  std::string contents(const std::vector<std::string>& anchors) const {
    if (anchors.empty()) return std::string();
    std::string out =
        "<nav class=\"toc\" aria-label=\"Contents\"><p class=\"toc-title\">Contents</p><ul>\n";
    size_t heading = 0;
    for (const Block& block : blocks_) {
      if (block.kind != Block::heading) continue;
      out += "<li class=\"toc-level-" + std::to_string(block.level) + "\"><a href=\"#" +
             anchors[heading++] + "\">" + html_escape(block.text) + "</a></li>\n";
    }
    return out + "</ul></nav>\n";
  }

  std::string write_block(const Block& block, const std::string& anchor) const {
    switch (block.kind) {
      case Block::paragraph: {
        std::string text;
        for (const StyledText& line : block.lines) {
          text += (text.empty() ? "" : "\n") + styled_html(line, document_.font_roles);
        }
        return "<p>" + text + "</p>\n";
      }
      case Block::preformatted: {
        std::string text;
        for (const StyledText& line : block.lines) {
          text += styled_html(line, document_.font_roles) + "\n";
        }
        return "<pre>\n" + text + "</pre>\n";
      }
      case Block::heading: {
        const int n = std::clamp(block.level, 1, 6);
        const std::string tag = "h" + std::to_string(n);
        const std::string level =
            block.level > 6 ? " class=\"level-" + std::to_string(block.level) + "\"" : "";
        return "<" + tag + " id=\"" + anchor + "\"" + level + ">" + html_escape(block.text) + "</" +
               tag + ">\n";
      }
      case Block::list: {
        std::string out = "<ol start=\"" + std::to_string(block.items.front().value) + "\">\n";
        for (const ListItem& item : block.items) {
          out += "<li value=\"" + std::to_string(item.value) + "\">" + html_escape(item.text) +
                 "</li>\n";
        }
        return out + "</ol>\n";
      }
      case Block::raw: {
        if (block.raw_lines.empty()) return std::string();
        std::string text;
        for (const std::string& line : block.raw_lines) text += html_escape(line, true) + "\n";
        return "<pre class=\"raw\">\n" + text + "</pre>\n";
      }
      case Block::page_break:
        return std::string();
    }
    return std::string();
  }

  const StructuredDocument& document_;
  std::vector<Block> blocks_;
};

}  // namespace

std::string export_html(const StructuredDocument& document) { return HtmlWriter(document).write(); }
