// What the formatter tells, while it formats a document, of the document's structure:
// its text lines as printed (each byte tagged with where it came from), headings, list
// entries, included printer data and the page ends the document asks for. A run that
// writes another format than the printer stream listens (see formatter_main); a run
// that only prints has no listener, and its text lines may take the fast ways.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct FormatterOptions;
struct TaggedLine;

class StructureListener {
 public:
  virtual ~StructureListener() = default;
  // A text line as printed (`printed`, with the tags of its bytes); `had_tab`: the line
  // as read held a tab.
  virtual void text_line(std::string_view printed, const TaggedLine& tags, bool had_tab) = 0;
  // A heading (level 1 to 10) or a list entry (level 0) as printed: `line` is the
  // number (its first `number_length` bytes) and the text after it, which is `as_read`
  // of the line being handled.
  virtual void numbered_line(int level, std::string_view line, size_t number_length,
                             std::string_view as_read) = 0;
  // A page end the document asks for (".pg", a text line that starts with a form feed,
  // around ".include").
  virtual void page_break() = 0;
  // An entry of the contents that is no heading (".dump"), as the document gives it.
  virtual void contents_entry(std::string_view text) = 0;
  // After a line handled that was cut at the read limit, and after the line that ends
  // it: `goes_on` tells whether the next line read is the rest of the same line of the
  // source (a text line goes on with it).
  virtual void line_cut(bool goes_on) = 0;
  // An included file: begin before its bytes are copied to the output, end after.
  virtual void begin_raw_block(std::string_view name) = 0;
  virtual void end_raw_block() = 0;
  // The document is formatted: what was told goes out (to standard output, whose
  // failures end the run as the printer stream's do).
  virtual void finish() = 0;
};

// The listener of this run; null in a run that only prints.
extern StructureListener* structure_listener;

// A format other than the printer stream that a run can write ("-T name"), of one of
// two kinds. One is written from the document's structure: the run formats the
// document as always, its printer stream captured and thrown away, and `start` makes
// the listener that writes the format from what it is told. The other is made from the
// finished printer stream: the run keeps its stream aside (see kept_stream.h) and
// `render` turns it into the format at the end.
struct OtherFormat {
  const char* name;
  const char* extension;  // of a file written in the format (".md")
  std::unique_ptr<StructureListener> (*start)(const FormatterOptions& options) = nullptr;
  // Writes the printer stream read from the descriptor `stream` (at its start, left
  // open) to standard output in the format; returns the run's exit status, after
  // saying on standard error what failed.
  int (*render)(int stream, const FormatterOptions& options) = nullptr;
  // For a format no terminal shows: the usage error that refuses standard output on
  // a terminal when no file is named with -o.
  const char* not_for_terminal = nullptr;
};
