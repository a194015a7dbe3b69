// The formatter's entry: start-up, the line loop over the source stack, end of run.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "structure_events.h"

class DosTextInput;

// Exit statuses of a run.
constexpr int exit_done = 0;                 // the document was formatted
constexpr int exit_nothing_to_do = 1;        // no document opened
constexpr int exit_old_dos = 2;              // DOS older than 2.0
constexpr int exit_output_failed = 3;        // standard output or the contents file not written
constexpr int exit_input_drew_messages = 4;  // --strict: formatted, but with messages

constexpr int source_stack_size = 26;
// Files one run may open with "req" and "include" together. Sources nest at most 26
// deep, but a source that requires itself twice would otherwise open 2^26 of them;
// real documents open a few hundred at most.
constexpr int sources_per_run = 10000;
constexpr int read_limit = 1024;  // a read takes at most 1023 characters

// What the document and the files it reads as text are written in ("auto", "cp437",
// or an iconv name; see pc/encoding.h). "auto" until set.
void set_source_encoding(const std::string& encoding);
const std::string& source_encoding();

// Back to the state a run starts with (page, markup, fonts, numbering, sources).
void reset_formatter();

// True while the run may open one more file with "req" or "include" (`name`); once
// sources_per_run are open the answer is no, reported the first time only ("Too many
// sources"). count_opened_source() counts a file that did open.
bool may_open_another_source(std::string_view name);
void count_opened_source();

// "req": opens the named file and makes it the source lines are read from.
void push_source(std::string_view arg);

// Makes `document` entry 0 of the source stack and reads every line of it and of the
// sources it names.
void run_line_loop(std::unique_ptr<DosTextInput> document, const std::string& name = "doc.txt");
// When `name` (as a document gives it) is not in the working directory but beside the
// document: "; DIR/NAME is beside the document: run with -C DIR"; else empty.
std::string beside_document(std::string_view name);
// Where the line being handled was read: "NAME:LINE" of the source it came from.
std::string input_place();
// The document is read through a conversion into the printer's code page: its contents
// file is written in UTF-8, with its characters as written.
bool document_converted();

struct FormatterOptions;
// One run over the document `options` name (or the one asked for), from start-up to
// the end; returns the exit status.
int format_document(const FormatterOptions& options);

// The whole run from the command line to the end; returns the exit status.
// `formats`: the formats besides the printer stream that -T may name.
int formatter_main(int argc, char** argv, std::span<const OtherFormat> formats = {});
