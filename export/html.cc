// The recorded structure as one HTML5 page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "blocks.h"
#include "characters.h"
#include "html_inline.h"
#include "pc/encoding.h"
#include "pc/spool.h"
#include "writer.h"

namespace {

// "section-" and the number's groups: "2.1." is section-2-1, a group "-3" is n3. A
// base holds letters, digits and '-' only.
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
    "table { border-collapse: collapse; }\n"
    "td { padding: 0.1em 1.2em 0.1em 0; vertical-align: top; }\n"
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

// Where the page breaks: a rule on screen, a new sheet in print.
constexpr std::string_view page_break = "<div class=\"page-break\"></div>\n";

// The page: its head, the contents list and the body. The body and the contents list
// go to spools while the blocks are written (the list comes first on the page, but is
// known only at the end), and the head, the list and the body are written at the end.
class HtmlWriter : public DocumentWriter {
 public:
  explicit HtmlWriter(ExportSink sink) : sink_(std::move(sink)) {}

  void begin(const DocumentInfo& document) override { document_ = document; }

  void write(const Block& block) override {
    write_block(block);
    // The spools take the page in pieces of a good size.
    if (body.size() >= spool_piece) {
      spool_.write(body);
      body.clear();
    }
    if (contents.size() >= spool_piece) flush_contents();
  }

  void finish() override {
    spool_.write(body);
    flush_contents();
    std::string head = "<!DOCTYPE html>\n<html";
    if (!document_.language.empty()) head += " lang=\"" + document_.language + "\"";
    head +=
        ">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"qxfmt\">\n";
    head += "<title>" + page_title() + "</title>\n";
    head += std::string("<style>\n") + style_sheet + "</style>\n</head>\n<body>\n";
    if (!document_.title.empty()) {
      head += "<header><p class=\"title\">" + html_escape(document_.title) + "</p></header>\n";
    }
    sink_(head);
    if (any_contents_) {
      contents_.copy_to(sink_);
      sink_("</ul></nav>\n");
    }
    sink_("<main>\n");
    spool_.copy_to(sink_);
    sink_("</main>\n</body>\n</html>\n");
  }

 private:
  static constexpr size_t spool_piece = size_t{1} << 16;

  // A page break counts only between two blocks that write something.
  void begin_block() {
    if (break_pending_) body += page_break;
    break_pending_ = false;
    content_before_ = true;
  }

  void flush_contents() {
    if (contents.empty()) return;
    if (!any_contents_) {
      contents_.write(
          "<nav class=\"toc\" aria-label=\"Contents\"><p "
          "class=\"toc-title\">Contents</p><ul>\n");
      any_contents_ = true;
    }
    contents_.write(contents);
    contents.clear();
  }

  // A heading takes its base; the second heading with a base takes base_2, the third
  // base_3, and so on. A base never holds '_', so a repeat never takes another
  // heading's base, and a heading's anchor depends only on the headings before it.
  std::string anchor_of(std::string_view number) {
    std::string anchor = anchor_base(number);
    const int taken = ++anchors_taken_[anchor];
    if (taken > 1) anchor += "_" + std::to_string(taken);
    return anchor;
  }

  std::string page_title() const {
    if (!document_.title.empty()) return html_escape(document_.title);
    if (!first_heading_.empty()) return html_escape(first_heading_);
    const std::string name = name_title(document_.name);
    return name.empty() ? "Document" : html_escape_utf8(name);
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::page_break:
        break_pending_ = content_before_;
        return;
      case Block::contents_entry: {
        // The place the entry stands, which the contents list links to. An id of this
        // form is never a heading's.
        begin_block();
        const std::string id = "entry-" + std::to_string(++entries_);
        body += "<div id=\"" + id + "\" class=\"contents-entry\"></div>\n";
        contents += "<li class=\"toc-entry\"><a href=\"#" + id + "\">";
        append_html_escaped(block.text, false, &contents);
        contents += "</a></li>\n";
        return;
      }
      case Block::paragraph:
        begin_block();
        body += "<p>";
        for (size_t k = 0; k < block.lines.size(); ++k) {
          // A break the writer made stays one.
          if (k > 0) body += k - 1 < block.breaks.size() && block.breaks[k - 1] ? "<br>\n" : "\n";
          append_styled_html(block.lines[k], document_.font_roles, body);
        }
        body += "</p>\n";
        return;
      case Block::preformatted:
        begin_block();
        body += "<pre>\n";
        for (const StyledText& line : block.lines) {
          append_styled_html(line, document_.font_roles, body);
          body += '\n';
        }
        body += "</pre>\n";
        return;
      case Block::table:
        // A table, so that a word processor reading the page makes one: each line a
        // row, cut where the columns start, spaces around each cell trimmed.
        begin_block();
        body += "<table>\n";
        for (const StyledText& line : block.lines) {
          body += "<tr>";
          size_t from = 0;
          for (size_t k = 0; k <= block.columns.size(); ++k) {
            const size_t to = k < block.columns.size() ? byte_of_column(line.text, block.columns[k])
                                                       : line.text.size();
            const StyledText cell = line.slice(std::min(from, to), to);
            const size_t first = cell.text.find_first_not_of(' ');
            body += "<td>";
            if (first != std::string_view::npos) {
              append_styled_html(cell.slice(first, cell.text.find_last_not_of(' ') + 1),
                                 document_.font_roles, body);
            }
            body += "</td>";
            from = to;
          }
          body += "</tr>\n";
        }
        body += "</table>\n";
        return;
      case Block::heading: {
        begin_block();
        const std::string anchor = anchor_of(block.number);
        heading_text.clear();
        append_html_escaped(block.text, false, &heading_text);
        if (first_heading_.empty()) first_heading_ = block.text;
        const char tag = static_cast<char>('0' + std::clamp(block.level, 1, 6));
        body += "<h";
        body += tag;
        body += " id=\"";
        body += anchor;
        body += '"';
        if (block.level > 6) {
          body += " class=\"level-";
          body += std::to_string(block.level);
          body += '"';
        }
        body += '>';
        body += heading_text;
        body += "</h";
        body += tag;
        body += ">\n";
        contents += "<li class=\"toc-level-";
        contents += std::to_string(block.level);
        contents += "\"><a href=\"#";
        contents += anchor;
        contents += "\">";
        contents += heading_text;
        contents += "</a></li>\n";
        return;
      }
      case Block::list:
        begin_block();
        body += "<ol start=\"" + std::to_string(block.items.front().value) + "\">\n";
        for (const ListItem& item : block.items) {
          body += "<li value=\"" + std::to_string(item.value) + "\">";
          append_html_escaped(item.text, false, &body);
          for (const StyledText& line : item.more) {
            body += '\n';
            append_styled_html(line, document_.font_roles, body);
          }
          body += "</li>\n";
        }
        body += "</ol>\n";
        return;
      case Block::bullets: {
        begin_block();
        int depth = -1;  // of the list open innermost
        for (const Bullet& item : block.bullet_items) {
          if (item.depth > depth) {
            for (; depth < item.depth; ++depth) body += "<ul>\n<li>";
          } else {
            body += "</li>\n";
            for (; depth > item.depth; --depth) body += "</ul>\n</li>\n";
            body += "<li>";
          }
          for (size_t k = 0; k < item.lines.size(); ++k) {
            if (k > 0) body += '\n';
            append_styled_html(item.lines[k], document_.font_roles, body);
          }
        }
        for (; depth >= 0; --depth) body += depth > 0 ? "</li>\n</ul>\n" : "</li>\n</ul>\n";
        return;
      }
      case Block::raw:
        if (block.raw_lines.empty()) return;
        begin_block();
        body += "<pre class=\"raw\">\n";
        for (const std::string& line : block.raw_lines) {
          append_html_escaped(line, true, &body);
          body += '\n';
        }
        body += "</pre>\n";
        return;
    }
  }

  ExportSink sink_;
  DocumentInfo document_;
  std::string body;          // of the page, not yet spooled
  std::string contents;      // entries of the contents list, not yet spooled
  std::string heading_text;  // room for a heading's text
  Spool spool_;              // the body
  Spool contents_;           // the contents list's entries
  bool any_contents_ = false;
  std::string first_heading_;
  size_t entries_ = 0;                                  // contents entries so far
  std::unordered_map<std::string, int> anchors_taken_;  // headings with each base so far
  bool content_before_ = false;                         // a block wrote something
  bool break_pending_ = false;  // a page break after it, to go before the next one
};

}  // namespace

std::unique_ptr<DocumentWriter> html_writer(ExportSink sink) {
  return std::make_unique<HtmlWriter>(std::move(sink));
}
