// The recorded structure as one HTML5 page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "export.h"
#include "export_blocks.h"
#include "export_html_inline.h"
#include "export_styles.h"
#include "export_text.h"
#include "pc/encoding.h"
#include "pc/memory.h"
#include "pc/spool.h"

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

// A part's HTML: its body and its entries of the contents list. The ids of its
// headings are their anchors' bases until the part is written and the anchors of the
// parts before are known; a page break before its first block is the writer's to put.
class HtmlPart : public PartText {
 public:
  // A heading's anchor base, where it stands in the body and in the contents.
  struct Anchor {
    std::string base;
    size_t body_at;
    size_t contents_at;
  };

  std::string body;
  std::string contents;
  std::vector<Anchor> anchors;
  std::string first_heading;  // the text of its first heading
  bool break_first = false;   // a page break comes before its first block
  bool break_last = false;    // a page break comes after its last block
  bool content = false;       // it writes a block
  std::string heading_text;   // room for a heading's text
  BlockGrouper grouper;
  const std::array<FontRole, 50>* roles = nullptr;

  void clear() {
    body.clear();
    contents.clear();
    anchors.clear();
    first_heading.clear();
    break_first = false;
    break_last = false;
    content = false;
  }

  // A page break counts only between two blocks that write something.
  void begin_block() {
    if (break_last) body += page_break;
    break_last = false;
    content = true;
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::page_break:
        if (content) {
          break_last = true;
        } else {
          break_first = true;
        }
        return;
      case Block::paragraph:
        begin_block();
        body += "<p>";
        for (size_t k = 0; k < block.lines.size(); ++k) {
          // A break the writer made stays one.
          if (k > 0) body += k - 1 < block.breaks.size() && block.breaks[k - 1] ? "<br>\n" : "\n";
          append_styled_html(block.lines[k], *roles, body);
        }
        body += "</p>\n";
        return;
      case Block::preformatted:
        begin_block();
        body += "<pre>\n";
        for (const StyledText& line : block.lines) {
          append_styled_html(line, *roles, body);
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
              append_styled_html(cell.slice(first, cell.text.find_last_not_of(' ') + 1), *roles,
                                 body);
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
        Anchor& anchor = anchors.emplace_back();
        anchor.base = anchor_base(block.number);
        heading_text.clear();
        append_html_escaped(block.text, false, &heading_text);
        if (first_heading.empty()) first_heading = block.text;
        const char tag = static_cast<char>('0' + std::clamp(block.level, 1, 6));
        body += "<h";
        body += tag;
        body += " id=\"";
        anchor.body_at = body.size();
        body += anchor.base;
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
        anchor.contents_at = contents.size();
        contents += anchor.base;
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
            append_styled_html(line, *roles, body);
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
            append_styled_html(item.lines[k], *roles, body);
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
};

// Written part by part: the page's body and its contents list go to spools while the
// parts are written, and the head and the contents are written before the body at the
// end.
class HtmlWriter : public DocumentWriter {
  // A suffix an anchor takes, and where it goes in its part's body and contents.
  struct Suffix {
    size_t body_at;
    size_t contents_at;
    std::string text;
  };

 public:
  HtmlWriter(ExportSink sink, SpoolSink body_sink)
      : sink_(std::move(sink)), body_sink_(std::move(body_sink)) {}

  void begin(const StructuredDocument& first_part) override {
    title_ = first_part.title;
    document_name_ = first_part.document_name;
    language_ = first_part.language;
    indent_ = body_indent(first_part);
    width_ = text_width(first_part);
  }

  std::unique_ptr<PartText> new_part_text(size_t part_bytes) const override {
    auto text = std::make_unique<HtmlPart>();
    // The markup and the escapes make a part's page about half as long again.
    text->body.reserve(2 * part_bytes);
    populate_room(text->body);
    return text;
  }

  void build(const StructuredDocument& part, PartText& text) const override {
    auto& built = static_cast<HtmlPart&>(text);
    built.clear();
    built.roles = &part.font_roles;
    built.grouper.set_body_indent(indent_);
    built.grouper.set_text_width(width_);
    built.grouper.group(part, [&built](const Block& block) { built.write_block(block); });
  }

  void write(PartText& text) override {
    auto& built = static_cast<HtmlPart&>(text);
    if (first_heading_.empty()) first_heading_ = built.first_heading;
    give_anchors(built);
    if (built.content) {
      if (break_pending_ || (built.break_first && content_before_)) {
        spool_.write(page_break);
      }
      with_suffixes(built.body, &Suffix::body_at,
                    [this](std::string_view bytes) { spool_.write(bytes); });
      content_before_ = true;
      break_pending_ = built.break_last;
    } else if (built.break_first && content_before_) {
      break_pending_ = true;
    }
    if (!built.contents.empty()) {
      if (!any_contents_) {
        contents_.write(
            "<nav class=\"toc\" aria-label=\"Contents\"><p "
            "class=\"toc-title\">Contents</p><ul>\n");
        any_contents_ = true;
      }
      with_suffixes(built.contents, &Suffix::contents_at,
                    [this](std::string_view bytes) { contents_.write(bytes); });
    }
  }

  void finish() override {
    std::string head = "<!DOCTYPE html>\n<html";
    if (!language_.empty()) head += " lang=\"" + language_ + "\"";
    head +=
        ">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"qxfmt\">\n";
    head += "<title>" + page_title() + "</title>\n";
    head += std::string("<style>\n") + style_sheet + "</style>\n</head>\n<body>\n";
    if (!title_.empty()) {
      head += "<header><p class=\"title\">" + html_escape(title_) + "</p></header>\n";
    }
    sink_(head);
    if (any_contents_) {
      send(contents_);
      sink_("</ul></nav>\n");
    }
    sink_("<main>\n");
    send(spool_);
    sink_("</main>\n</body>\n</html>\n");
  }

 private:
  void send(Spool& spool) {
    if (body_sink_) {
      body_sink_(spool);
    } else {
      spool.copy_to(sink_);
    }
  }

  // A heading takes its base; the second heading with a base takes base_2, the third
  // base_3, and so on. A base never holds '_', so a repeat never takes another
  // heading's base, and a heading's anchor depends only on the headings before it.
  // Where it is not the base, the suffix is noted, to go after the base in the part's
  // body and contents.
  void give_anchors(const HtmlPart& part) {
    suffixes_.clear();
    for (const HtmlPart::Anchor& anchor : part.anchors) {
      const int taken = ++anchors_taken_[anchor.base];
      if (taken == 1) continue;
      suffixes_.push_back(Suffix{anchor.body_at + anchor.base.size(),
                                 anchor.contents_at + anchor.base.size(),
                                 "_" + std::to_string(taken)});
    }
  }

  // Sends `text` with the suffixes noted for it (at their places `at`) to `to`.
  template <typename To>
  void with_suffixes(std::string_view text, size_t Suffix::*at, To to) const {
    size_t from = 0;
    for (const Suffix& suffix : suffixes_) {
      to(text.substr(from, suffix.*at - from));
      to(suffix.text);
      from = suffix.*at;
    }
    to(text.substr(from));
  }

  std::string page_title() const {
    if (!title_.empty()) return html_escape(title_);
    if (!first_heading_.empty()) return html_escape(first_heading_);
    const std::string name = name_title(document_name_);
    return name.empty() ? "Document" : html_escape_utf8(name);
  }

  ExportSink sink_;
  SpoolSink body_sink_;
  Spool spool_;
  std::string title_;
  std::string document_name_;
  std::string language_;
  size_t indent_ = 0;
  size_t width_ = 0;  // the width the text is written to
  std::string first_heading_;
  Spool contents_;  // the contents list's entries
  bool any_contents_ = false;
  std::unordered_map<std::string, int> anchors_taken_;  // headings with each base so far
  std::vector<Suffix> suffixes_;                        // of the part being written
  bool content_before_ = false;
  bool break_pending_ = false;
};

}  // namespace

std::unique_ptr<DocumentWriter> html_writer(ExportSink sink, SpoolSink body_sink) {
  return std::make_unique<HtmlWriter>(std::move(sink), std::move(body_sink));
}

std::string export_html(const StructuredDocument& document) {
  std::string out;
  HtmlWriter writer([&out](std::string_view bytes) { out.append(bytes); }, nullptr);
  writer.write_part(document);
  writer.finish();
  return out;
}
