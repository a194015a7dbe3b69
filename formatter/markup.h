// Character markup: bs/be, bold and underline stretches decorated with printer
// sequences.
#pragma once

#include <string>
#include <string_view>

enum class MarkupKind { bsbe, bold, ul };

struct Markup {
  explicit Markup(MarkupKind k) : kind(k) {}

  MarkupKind kind;
  char marker = 0;              // 0: this markup is off
  std::string first_sequence;   // bsbe: after the first copy; bold, ul: the sequence
  std::string second_sequence;  // bsbe only: after the second copy
  bool active = false;          // inside a marked stretch
};

extern Markup bsbe_markup;
extern Markup bold_markup;
extern Markup ul_markup;

void reset_markup();

// One markup pass over the line; returns the new length.
size_t apply_markup(Markup& markup, std::string& line);
// The same pass over a line that stays as it is: returns the text itself when the pass
// leaves it unchanged, else the new line, which lasts until the pass after next.
std::string_view markup_pass(Markup& markup, std::string_view text);

void bs_command(std::string_view arg);
void be_command(std::string_view arg);
void bold_command(std::string_view arg);
void ul_command(std::string_view arg);
