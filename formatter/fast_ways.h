// The fast ways of a text line. Each builds, straight in the output, the same bytes as
// the steps of process_text_line (markup passes, font escapes, tabs) would, for the
// lines it is chosen for; any other line takes the steps one by one.
#pragma once

#include <cstddef>
#include <string_view>

class Markup;

struct FastWay {
  enum Kind {
    none,              // the steps one by one
    as_read,           // no step changes the line: written as it was read
    tabs,              // only tabs: expanded into the output
    marked,            // one markup pass, marked into the output
    marked_then_tabs,  // one markup pass, then its tabs expanded into the output
    escapes,           // only font escapes: replaced into the output
  };
  Kind kind = none;
  Markup* markup = nullptr;      // the one markup that changes the line
  size_t readable_past_end = 0;  // bytes after the text that can be read
};

// The way for a line as read (a byte 0 ends it); `readable_past_end` bytes after it
// can be read (a stream's view has DosTextInput::view_padding). Never a fast way for a
// line whose steps would start it with a form feed.
FastWay choose_fast_way(std::string_view text, size_t readable_past_end);

// Writes the text of the line and its line end as the way builds them.
void write_by_fast_way(const FastWay& way, std::string_view text);

// Tests turn the fast ways off to have the steps' own result to compare with.
extern bool fast_ways_allowed;
