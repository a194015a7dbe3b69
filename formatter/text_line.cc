// The way of a text line from the source to the output.
#include "text_line.h"

#include "fonts.h"
#include "markup.h"
#include "page.h"
#include "tabs.h"

void process_text_line(std::string& line) {
  // Each pass sees the line as the previous one left it.
  for (Markup* markup : {&bsbe_markup, &bold_markup, &ul_markup}) {
    if (markup->marker != 0) apply_markup(*markup, line);
  }
  replace_font_escapes(line);
  expand_tabs(line);
  if (!line.empty() && line[0] == '\f') {
    end_page();
    return;
  }
  check_break();
  emit_line(line);
}
