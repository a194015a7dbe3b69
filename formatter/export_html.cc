// The recorded structure as one HTML5 page.
#include <algorithm>
#include <bitset>
#include <string>
#include <vector>

#include "export.h"
#include "export_blocks.h"
#include "export_html_inline.h"
#include "export_styles.h"
#include "export_text.h"
#include "pc/encoding.h"
#include "pc/spool.h"

namespace {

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

// The anchors given out so far: their bytes in one store, and a table of their places
// looked up by hash, so that a document's thousands of headings cost little.
class AnchorSet {
 public:
  // Adds `anchor` (never empty); false when it is there already.
  bool insert(std::string_view anchor) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    const size_t hash = std::hash<std::string_view>{}(anchor);
    for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.size == 0) {
        slot = Slot{hash, store_.size(), anchor.size()};
        store_.append(anchor);
        ++count_;
        return true;
      }
      if (slot.hash == hash && std::string_view(store_).substr(slot.begin, slot.size) == anchor) {
        return false;
      }
    }
  }

 private:
  struct Slot {
    size_t hash = 0;
    size_t begin = 0;
    size_t size = 0;  // 0: a free slot
  };

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
    for (const Slot& slot : old) {
      if (slot.size == 0) continue;
      size_t i = slot.hash & (slots_.size() - 1);
      while (slots_[i].size != 0) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
  std::string store_;
};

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

// Written part by part: the page's body goes to a spool while the headings are
// gathered, and the head and the contents are written before it at the end.
class HtmlWriter : public DocumentWriter {
 public:
  HtmlWriter(ExportSink sink, SpoolSink body_sink)
      : sink_(std::move(sink)), body_sink_(std::move(body_sink)) {}

  void write_part(const StructuredDocument& part) override {
    if (!title_taken_) {
      title_taken_ = true;
      title_ = part.title;
      document_name_ = part.document_name;
    }
    roles_ = &part.font_roles;
    grouper_.group(part, [this](const Block& block) { write_block(block); });
    // The body goes to its spool on the thread that builds it.
    flush_body();
  }

  // Nothing reaches the output before the contents are known.
  void drain() override {}

  void finish() override {
    std::string head =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"qxfmt\">\n";
    head += "<title>" + page_title() + "</title>\n";
    head += std::string("<style>\n") + style_sheet + "</style>\n</head>\n<body>\n";
    if (!title_.empty()) {
      head += "<header><p class=\"title\">" + html_escape(title_) + "</p></header>\n";
    }
    sink_(head);
    // The contents list goes out as it stands, not copied into the head.
    if (!contents_.empty()) {
      sink_(contents_);
      sink_("</ul></nav>\n");
    }
    sink_("<main>\n");
    flush_body();
    if (body_sink_) {
      body_sink_(spool_);
    } else {
      spool_.copy_to(sink_);
    }
    sink_("</main>\n</body>\n</html>\n");
  }

 private:
  void flush_body() {
    if (body_.empty()) return;
    spool_.write(body_);
    body_.clear();
  }

  std::string anchor_for(std::string_view number) {
    const std::string base = anchor_base(number);
    std::string anchor = base;
    for (int n = 2; !used_anchors_.insert(anchor); ++n) anchor = base + "-" + std::to_string(n);
    return anchor;
  }

  std::string page_title() const {
    if (!title_.empty()) return html_escape(title_);
    if (!first_heading_.empty()) return html_escape(first_heading_);
    const std::string name = name_title(document_name_);
    return name.empty() ? "Document" : html_escape_utf8(name);
  }

  // A page break counts only between two blocks that write something.
  void begin_block() {
    if (break_pending_) body_ += "<div class=\"page-break\"></div>\n";
    break_pending_ = false;
    content_before_ = true;
  }

  void write_block(const Block& block) {
    switch (block.kind) {
      case Block::page_break:
        break_pending_ = content_before_;
        return;
      case Block::paragraph:
        begin_block();
        body_ += "<p>";
        for (size_t k = 0; k < block.lines.size(); ++k) {
          if (k > 0) body_ += '\n';
          append_styled_html(block.lines[k], *roles_, body_);
        }
        body_ += "</p>\n";
        return;
      case Block::preformatted:
        begin_block();
        body_ += "<pre>\n";
        for (const StyledText& line : block.lines) {
          append_styled_html(line, *roles_, body_);
          body_ += '\n';
        }
        body_ += "</pre>\n";
        return;
      case Block::heading: {
        begin_block();
        const std::string anchor = anchor_for(block.number);
        heading_text_.clear();
        append_html_escaped(block.text, false, &heading_text_);
        if (first_heading_.empty()) first_heading_ = block.text;
        const char tag = static_cast<char>('0' + std::clamp(block.level, 1, 6));
        body_ += "<h";
        body_ += tag;
        body_ += " id=\"";
        body_ += anchor;
        body_ += '"';
        if (block.level > 6) {
          body_ += " class=\"level-";
          body_ += std::to_string(block.level);
          body_ += '"';
        }
        body_ += '>';
        body_ += heading_text_;
        body_ += "</h";
        body_ += tag;
        body_ += ">\n";
        if (contents_.empty()) {
          contents_ =
              "<nav class=\"toc\" aria-label=\"Contents\"><p "
              "class=\"toc-title\">Contents</p><ul>\n";
        }
        contents_ += "<li class=\"toc-level-";
        contents_ += std::to_string(block.level);
        contents_ += "\"><a href=\"#";
        contents_ += anchor;
        contents_ += "\">";
        contents_ += heading_text_;
        contents_ += "</a></li>\n";
        return;
      }
      case Block::list:
        begin_block();
        body_ += "<ol start=\"" + std::to_string(block.items.front().value) + "\">\n";
        for (const ListItem& item : block.items) {
          body_ += "<li value=\"" + std::to_string(item.value) + "\">";
          append_html_escaped(item.text, false, &body_);
          body_ += "</li>\n";
        }
        body_ += "</ol>\n";
        return;
      case Block::raw:
        if (block.raw_lines.empty()) return;
        begin_block();
        body_ += "<pre class=\"raw\">\n";
        for (const std::string& line : block.raw_lines) {
          append_html_escaped(line, true, &body_);
          body_ += '\n';
        }
        body_ += "</pre>\n";
        return;
    }
  }

  ExportSink sink_;
  SpoolSink body_sink_;
  std::string body_;
  Spool spool_;
  BlockGrouper grouper_;
  const std::array<FontRole, 50>* roles_ = nullptr;
  bool title_taken_ = false;
  std::string title_;
  std::string document_name_;
  std::string first_heading_;
  std::string contents_;
  std::string heading_text_;
  AnchorSet used_anchors_;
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
