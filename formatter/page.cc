// Pages: the top-of-page block, the page-full test, page ends and the last page.
#include "page.h"

#include <charconv>
#include <cstring>

#include "int16.h"
#include "output.h"
#include "structure_events.h"

int16_t page_length = 66;
int16_t top_margin = 2;
int16_t header_gap = 2;
int16_t footer_gap = 2;
int16_t bottom_margin = 2;
int16_t footer_reserve = 1;
int16_t left_margin = 0;
int16_t extra_spacing = 0;
int16_t page_number = 1;
int16_t page_lines = 0;
RunningLines header_lines = {RunningLine{true, " ", {}}};
RunningLines footer_lines = {RunningLine{true, std::string(31, ' ') + "#", {}}};

namespace {

constexpr char form_feed = '\f';

// A running line with its page number put in. Footer lines have their own: writing
// one may write the top block of its page, with the header lines, first.
std::string header_work;
std::string footer_work;
std::string number_work;  // for substitute_page_number

// The text with every "#" replaced by the page number in decimal: the text itself when
// it has none, else the line built in `work` (which only grows, once a page).
std::string_view with_page_number(std::string_view text, std::string& work) {
  const size_t first = text.find('#');
  if (first == std::string_view::npos) return text;
  char digits[8];
  const auto n =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, page_number).ptr - digits);
  if (work.size() < text.size() * n) work.resize(text.size() * n);
  char* out = work.data();
  text.copy(out, first);
  out += first;
  for (const char c : text.substr(first)) {
    if (c == '#') {
      std::memcpy(out, digits, n);
      out += n;
    } else {
      *out++ = c;
    }
  }
  return {work.data(), static_cast<size_t>(out - work.data())};
}
const std::string spaces(256, ' ');

void write_line_ends(int32_t count) {
  if (count > 0) out_write_empty_lines(static_cast<size_t>(count));
}

// The left margin: that many spaces.
void write_left_margin() {
  int32_t count = left_margin;
  while (count > 0) {
    size_t n = count < 256 ? static_cast<size_t>(count) : 256u;
    out_write(spaces.data(), n);
    count -= static_cast<int32_t>(n);
  }
}

void write_top_of_page() {
  blank_lines(top_margin);
  for (const RunningLine& header : header_lines) {
    if (!header.enabled) continue;
    write_left_margin();
    write_text_and_line_end(with_page_number(header.text, header_work));
    page_lines = wrap16(page_lines + 1);
  }
  blank_lines(header_gap);
}

void write_footer_lines() {
  for (const RunningLine& footer : footer_lines) {
    if (!footer.enabled) continue;
    emit_line(with_page_number(footer.text, footer_work));
  }
}

}  // namespace

void reset_page() {
  page_length = 66;
  top_margin = 2;
  header_gap = 2;
  footer_gap = 2;
  bottom_margin = 2;
  footer_reserve = 1;
  left_margin = 0;
  extra_spacing = 0;
  page_number = 1;
  page_lines = 0;
  for (RunningLine& line : header_lines) line = RunningLine{};
  for (RunningLine& line : footer_lines) line = RunningLine{};
  header_lines[0] = RunningLine{true, " ", {}};
  footer_lines[0] = RunningLine{true, std::string(31, ' ') + "#", {}};
}

void blank_lines(int32_t count) {
  if (count <= 0) return;
  write_line_ends(count);
  page_lines = wrap16(page_lines + count);
}

void emit_line(std::string_view text) {
  begin_text_line();
  write_text_and_line_end(text);
  end_text_line();
}

// A line feed in the text goes out as CR LF as well.
void write_text_and_line_end(std::string_view text) {
  if (std::memchr(text.data(), '\n', text.size()) == nullptr) {
    out_write_line(text.data(), text.size());
  } else {
    out_write(text);
    out_write("\n", 1);
  }
}

void begin_text_line() {
  if (page_lines == 0) write_top_of_page();
  write_left_margin();
}

void end_text_line() {
  page_lines = wrap16(page_lines + 1);
  if (extra_spacing > 0) {
    write_line_ends(extra_spacing);
    page_lines = wrap16(page_lines + extra_spacing);
  }
}

void end_page() {
  blank_lines(wrap16(page_length - bottom_margin - page_lines - 1));
  write_footer_lines();
  out_write(&form_feed, 1);
  page_lines = 0;
  page_number = wrap16(page_number + 1);
}

void end_page_asked() {
  end_page();
  if (structure_listener != nullptr) structure_listener->page_break();
}

void finish_document() {
  blank_lines(wrap16(page_length - bottom_margin - page_lines - 1));
  write_footer_lines();
  out_write("\f\n", 2);
}

void substitute_page_number(std::string& text) {
  const std::string_view substituted = with_page_number(text, number_work);
  if (substituted.data() == number_work.data()) text.assign(substituted);
}
