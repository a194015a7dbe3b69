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
// Goes up whenever a markup command or a reset changes a marker or a sequence: what
// is worked out from them is kept until it changes.
extern unsigned markup_generation;

void reset_markup();

// One markup pass over the line; returns the new length.
size_t apply_markup(Markup& markup, std::string& line);
// The same pass over a line that stays as it is: returns the text itself when the pass
// leaves it unchanged, else the new line, which lasts until the pass after next.
// `padding_after` bytes after the text can be read (a stream's view has them), which
// lets a short line be marked where it lies.
std::string_view markup_pass(Markup& markup, std::string_view text, size_t padding_after = 0);
// A line that markup_pass made can be read this many bytes past its end.
constexpr size_t marked_line_padding = 64;

// The same pass over a line written straight to `out`, which has room for
// marked_size_bound(markup, text.size()) bytes; returns the new line's length. The
// bound must not pass longest_text_line (such a line would be cut short).
size_t marked_size_bound(const Markup& markup, size_t n);
size_t mark_line_into(Markup& markup, std::string_view text, size_t padding_after, char* out);

void bs_command(std::string_view arg);
void be_command(std::string_view arg);
void bold_command(std::string_view arg);
void ul_command(std::string_view arg);
