// The way of a text line from the source to the output.
#include "text_line.h"

#include <cstring>

#include "byte_scan.h"
#include "fonts.h"
#include "markup.h"
#include "messages.h"
#include "page.h"
#include "tabs.h"

bool text_line_cut_short = false;

namespace {

// True when no step of the way would change the line: no markup pass would start or
// go on decorating, no font escape is in it, no tab, and it does not start with a form
// feed. Such a line is written as it was read.
bool passes_unchanged(std::string_view text) {
  if (!text.empty() && text[0] == '\f') return false;
  // A marker 0 turns font escapes off; looking for 0 again costs nothing.
  if (holds_any_of(text, '\0', '\t', font_marker)) return false;
  bool any_markup = false;
  for (const Markup* markup : {&bsbe_markup, &bold_markup, &ul_markup}) {
    if (markup->marker == 0) continue;
    if (markup->active) return false;
    any_markup = true;
  }
  // A markup that is off has marker 0, which the line does not hold (see above).
  return !any_markup ||
         !holds_any_of(text, bsbe_markup.marker, bold_markup.marker, ul_markup.marker);
}

}  // namespace

void process_text_line(std::string& line) {
  text_line_cut_short = false;
  // Each pass sees the line as the previous one left it.
  for (Markup* markup : {&bsbe_markup, &bold_markup, &ul_markup}) {
    if (markup->marker != 0) apply_markup(*markup, line);
  }
  replace_font_escapes(line);
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  expand_tabs(line);
  if (!line.empty() && line[0] == '\f') {
    end_page();
    return;
  }
  check_break();
  emit_line(line);
}

void process_text_line(std::string_view text, std::string& work) {
  if (passes_unchanged(text)) {
    check_break();
    // A line as read ends at its line feed and holds none.
    emit_plain_line(text.data(), text.size());
    return;
  }
  // The markup passes read the line where it lies and each write a new one only when
  // they change it; the line is copied to `work` only for font escapes and tabs.
  text_line_cut_short = false;
  std::string_view line = up_to_nul(text);
  for (Markup* markup : {&bsbe_markup, &bold_markup, &ul_markup}) {
    if (markup->marker != 0) line = markup_pass(*markup, line);
  }
  const bool has_tab = std::memchr(line.data(), '\t', line.size()) != nullptr;
  const bool has_escape =
      font_marker != 0 && std::memchr(line.data(), font_marker, line.size()) != nullptr;
  if (has_escape || has_tab) {
    work.assign(line);
    replace_font_escapes(work);
    line = work;
  }
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  if (has_escape || has_tab) {
    expand_tabs(work);
    line = work;
  }
  if (!line.empty() && line[0] == '\f') {
    end_page();
    return;
  }
  check_break();
  emit_line(line.data(), line.size());
}

std::string_view up_to_nul(std::string_view line) {
  const void* nul = std::memchr(line.data(), 0, line.size());
  if (nul == nullptr) return line;
  return line.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - line.data()));
}
