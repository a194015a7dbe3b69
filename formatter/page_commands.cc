// "lm", "ps", "fm", "sp", "nmpg", "pg" and "output".
#include "page_commands.h"

#include <cstdint>

#include "commands.h"
#include "output.h"
#include "page.h"

namespace {

// Sets `setting` to the first number of the argument when it is at least `least`.
void set_from_first_number(std::string_view arg, int16_t least, int16_t& setting,
                           int16_t offset = 0) {
  size_t pos = 0;
  int16_t n = read_number(arg, pos);
  if (n < least) {
    report_bad_command();
    return;
  }
  setting = static_cast<int16_t>(n - offset);
}

}  // namespace

void left_margin_command(std::string_view arg) { set_from_first_number(arg, 0, left_margin); }

void page_size_command(std::string_view arg) { set_from_first_number(arg, 0, page_length); }

void format_margins_command(std::string_view arg) {
  size_t pos = 0;
  top_margin = read_number(arg, pos);
  header_gap = read_number(arg, pos);
  footer_gap = read_number(arg, pos);
  bottom_margin = read_number(arg, pos);
}

void spacing_command(std::string_view arg) { set_from_first_number(arg, 1, extra_spacing, 1); }

void number_page_command(std::string_view arg) { set_from_first_number(arg, 0, page_number); }

void page_command(std::string_view) { end_page_asked(); }

void output_command(std::string_view arg) { out_write(arg); }
