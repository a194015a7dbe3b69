// The way of a text line from the source to the output.
#include "text_line.h"

#include <cstring>
#include <string>

#include "driver.h"
#include "fast_ways.h"
#include "fonts.h"
#include "markup.h"
#include "messages.h"
#include "output.h"
#include "page.h"
#include "structure_events.h"
#include "tabs.h"
#include "tagged_line.h"

bool text_line_cut_short = false;
bool form_feed_text_reported = false;

namespace {
std::string work;      // the line as the steps change it
TaggedLine work_tags;  // where each byte of it came from, when the structure is told

// Most lines take a fast way, which builds the bytes the steps would give straight in
// the output. False, with nothing printed, for a line that takes none.
bool printed_by_fast_way(std::string_view text, size_t readable_past_end) {
  const FastWay fast = choose_fast_way(text, readable_past_end);
  if (fast.kind == FastWay::none) return false;
  check_break();
  begin_text_line();
  write_by_fast_way(fast, text);
  end_text_line();
  return true;
}

// The steps one by one, each seeing the line as the one before left it: the markup
// passes, the font escapes, the tabs (font codes and markup sequences may hold tabs:
// they are expanded too).
void take_the_steps(std::string& line, TaggedLine* tags) {
  text_line_cut_short = false;
  if (tags != nullptr) tags->start(line.size());
  for (Markup* markup : markups_in_order) {
    if (markup->on()) apply_markup(*markup, line, tags);
  }
  replace_font_escapes(line, tags);
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  expand_tabs(line, tags);
}

// A form feed first ends the page; the rest of the line is lost, which is said once in
// a run.
void end_page_at_form_feed(const std::string& line) {
  if (line.find_first_not_of(' ', 1) != std::string::npos && !form_feed_text_reported) {
    form_feed_text_reported = true;
    report_about_input(
        input_place() + ": text after a form feed in the first column is not printed",
        ReportWeight::loss);
  }
  end_page_asked();
}

}  // namespace

void process_text_line(std::string_view text, size_t readable_past_end) {
  // A run that tells the structure takes the steps, whose tags say where each printed
  // byte came from.
  if (structure_listener == nullptr && printed_by_fast_way(text, readable_past_end)) return;
  TaggedLine* tags = structure_listener != nullptr ? &work_tags : nullptr;
  const std::string_view read = up_to_nul(text);
  work.assign(read);
  take_the_steps(work, tags);
  if (!work.empty() && work[0] == '\f') {
    end_page_at_form_feed(work);
    return;
  }
  check_break();
  begin_text_line();
  write_text_and_line_end(work);
  end_text_line();
  if (tags != nullptr) {
    structure_listener->text_line(work, *tags, read.find('\t') != std::string_view::npos);
  }
}

std::string_view up_to_nul(std::string_view line) {
  const void* nul = std::memchr(line.data(), 0, line.size());
  if (nul == nullptr) return line;
  return line.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - line.data()));
}
