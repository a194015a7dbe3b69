// The documentation generator: an outline of help topics turned into a document.
#pragma once

#include <cstdint>
#include <memory>

#include "pc/text_stream.h"

struct DocgenOptions;

// Exit statuses of a run.
constexpr int exit_done = 0;                 // the outline was processed
constexpr int exit_nothing_to_do = 1;        // no outline opened, or no help file
constexpr int exit_old_dos = 2;              // DOS older than 2.0
constexpr int exit_output_failed = 3;        // standard output could not be written
constexpr int exit_input_drew_messages = 4;  // --strict: done, but with messages

// The outline is read with room for this many characters per line, less one.
constexpr int outline_line_size = 1024;

// Start-up: DOS version check, console, banner. Ends the program on an old DOS.
void check_dos_version();
void show_banner();

// The outline from the command line (`name` may be null), else from the "Filename: "
// prompt. Null when the user gave up.
std::unique_ptr<DosTextInput> open_outline(const char* name);

// Loads the user's key bindings from the first key binding file found: "qx.key", then
// QXKEY, else QXDIR. The defaults stay when none opens.
void load_key_bindings();

// The topic number at the very start of an outline line: the value of its leading
// decimal digits, 0 when there are none. Values above 32767 come back as 32768.
int32_t topic_number(const char* line);

// Prints one outline line to standard output: a dot line as its text, any other as
// the topic it names.
void process_outline_line(char* line);

// Reads the outline to its end, line by line.
void run_outline(DosTextInput& outline);

// The whole run from start-up to the end; returns the exit status.
int docgen_main(const DocgenOptions& options);
