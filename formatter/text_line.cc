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
}  // namespace

void process_text_line(std::string_view text, size_t readable_past_end) {
  // Most lines take a fast way, which builds the bytes the steps below would give
  // straight in the output. A run that tells the structure takes the steps, whose tags
  // say where each printed byte came from.
  if (structure_listener == nullptr) {
    const FastWay fast = choose_fast_way(text, readable_past_end);
    if (fast.kind != FastWay::none) {
      check_break();
      begin_text_line();
      write_by_fast_way(fast, text);
      end_text_line();
      return;
    }
  }
  TaggedLine* tags = structure_listener != nullptr ? &work_tags : nullptr;
  work.assign(up_to_nul(text));
  text_line_cut_short = false;
  if (tags != nullptr) tags->start(work.size());
  // Each markup pass sees the line as the one before left it.
  for (Markup* markup : markups_in_order) {
    if (markup->on()) apply_markup(*markup, work, tags);
  }
  replace_font_escapes(work, tags);
  // The rest of the line went out unmarked.
  if (text_line_cut_short) show_error("Line too long for markup", true);
  // Font codes and markup sequences may hold tabs: they are expanded too.
  expand_tabs(work, tags);
  // A form feed first ends the page; the rest of the line is lost, which is said once
  // in a run.
  if (!work.empty() && work[0] == '\f') {
    if (work.find_first_not_of(' ', 1) != std::string::npos && !form_feed_text_reported) {
      form_feed_text_reported = true;
      report_about_input(
          input_place() + ": text after a form feed in the first column is not printed",
          ReportWeight::loss);
    }
    end_page_asked();
    return;
  }
  check_break();
  begin_text_line();
  write_text_and_line_end(work);
  end_text_line();
  if (tags != nullptr) {
    structure_listener->text_line(work, *tags,
                                  up_to_nul(text).find('\t') != std::string_view::npos);
  }
}

std::string_view up_to_nul(std::string_view line) {
  const void* nul = std::memchr(line.data(), 0, line.size());
  if (nul == nullptr) return line;
  return line.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - line.data()));
}
