// Start-up, the line loop, nested sources and the end of the run.
#include "driver.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cli/visible.h"
#include "commands.h"
#include "console/line_editor.h"
#include "console/status.h"
#include "console/video.h"
#include "contents.h"
#include "dos/bdos.h"
#include "fonts.h"
#include "headings.h"
#include "kept_stream.h"
#include "markup.h"
#include "messages.h"
#include "options.h"
#include "outdir.h"
#include "output.h"
#include "page.h"
#include "pc/encoding.h"
#include "pc/machine.h"
#include "pc/output_file.h"
#include "pc/text_stream.h"
#include "safer.h"
#include "source_text.h"
#include "structure_events.h"
#include "text_line.h"

namespace {

constexpr const char* title = "Quillex Formatter 2.5";
constexpr const char* notice = "Formats a document for the printer on standard output";
constexpr size_t file_name_size = 255;
constexpr size_t longest_name = file_name_size - 1;
constexpr int16_t banner_row = 23;

std::array<std::unique_ptr<DosTextInput>, source_stack_size> source_stack;
// Each source's name as the document (or the command line) gives it, and the lines
// read from it, for reports that say where.
std::array<std::string, source_stack_size> source_names;
std::array<long, source_stack_size> source_lines{};
int source_depth = 0;
int sources_opened = 0;      // by "req" and "include" in this run
bool reading_lines = false;  // the line loop runs: messages name the line being handled
bool source_limit_reported = false;

// Names typed at the prompt or given to "req". Completing a name may add a drive and
// a directory, so the buffer has room beyond the 255 bytes a name may take.
char file_name[2 * file_name_size];

std::string message;
std::string encoding = "auto";
// The document's folder as its name gives it ("docs" for docs/report.txt); empty for a
// document in the working directory, standard input or a name typed at the prompt.
std::string document_folder;

void clear_file_name() { std::memset(file_name, 0, sizeof file_name); }

// True when a font file was read.
bool load_fonts() {
  std::unique_ptr<DosTextInput> fonts = DosTextInput::open("qx.fnt");
  if (!fonts) {
    const char* named = std::getenv("QXFNT");
    if (named == nullptr) return false;
    fonts = DosTextInput::open(named);
    if (!fonts) {
      show_error("Fonts unavailable <Continue>", true);
      return false;
    }
  }
  load_font_file(*fonts);
  return true;
}

// The document named on the command line ("-" is standard input), or the one typed at
// the prompt; *opened_as is the name it was opened by, *shown_as the name messages give
// it (as typed).
std::unique_ptr<DosTextInput> open_document(const char* named, std::string* opened_as,
                                            std::string* shown_as) {
  std::unique_ptr<DosTextInput> document;
  size_t n = 1;
  if (named != nullptr) {
    document = std::strcmp(named, "-") == 0 ? DosTextInput::standard_input(encoding)
                                            : DosTextInput::open(named, encoding);
    n = std::strlen(named);
    opened_as->assign(named);
    shown_as->assign(named);
  }
  // A name that does not open is said with the reason, before the prompt asks again;
  // no name at all only when no one is there to be asked.
  if (!document && named != nullptr) {
    message.assign("cannot open document: ");
    message.append(named).append(": ").append(std::strerror(errno));
    pc_report(message.c_str());
  } else if (!document && !pc_terminal()) {
    pc_report("no document named");
  }
  while (!document && n > 0) {
    clear_file_name();
    put_line(status_row, "Filename: ");
    int16_t typed = edit_line(file_name);
    if (typed <= 0) break;
    n = static_cast<size_t>(typed);
    // Messages name the document as typed, not as the name the system opened.
    shown_as->assign(file_name);
    qualify_path(file_name);
    document = DosTextInput::open(file_name, encoding);
    opened_as->assign(file_name);
  }
  return document;
}

void handle_line(std::string_view line) {
  if (!line.empty() && line[0] == command_char) {
    dispatch_command(up_to_nul(line));
  } else {
    process_text_line(line, DosTextInput::view_padding);
  }
}

}  // namespace

StructureListener* structure_listener = nullptr;

std::string beside_document(std::string_view name) {
  if (document_folder.empty() || name.empty() || name[0] == '/' ||
      name.find_first_of("\\:") != std::string_view::npos) {
    return {};
  }
  const std::string there = document_folder + "/" + std::string(name);
  if (::access(there.c_str(), F_OK) != 0) return {};
  return "; " + there + " is beside the document: run with -C " + document_folder;
}

void set_source_encoding(const std::string& name) { encoding = name; }
const std::string& source_encoding() { return encoding; }

void reset_formatter() {
  reset_encoding_reports();
  set_encoding_reporter(report_about_input);
  structure_listener = nullptr;
  reset_page();
  reset_markup();
  reset_fonts();
  reset_headings();
  close_contents_file();
  reset_confinement();
  for (auto& source : source_stack) source.reset();
  source_depth = 0;
  reading_lines = false;
  sources_opened = 0;
  source_limit_reported = false;
  form_feed_text_reported = false;
  markers_changed();
}

bool may_open_another_source(std::string_view name) {
  if (sources_opened < sources_per_run) return true;
  if (!source_limit_reported) {
    source_limit_reported = true;
    message.assign("Too many sources: ");
    message.append(name).append(" (").append(std::to_string(sources_per_run));
    message.append(" opened in this run)");
    show_error(message, true);
  }
  return false;
}

void count_opened_source() { ++sources_opened; }

void push_source(std::string_view arg) {
  if (arg.size() > longest_name) {
    message.assign("File name too long: ");
    message.append(arg);
    show_error(message, true);
    return;
  }
  if (source_depth + 1 >= source_stack_size) {
    message.assign("Too many nested files: ");
    message.append(arg);
    show_error(message, true);
    return;
  }
  clear_file_name();
  arg.copy(file_name, arg.size());
  qualify_path(file_name);
  if (!name_allowed(arg, file_name, NameUse::open)) return;
  if (!may_open_another_source(arg)) return;
  std::unique_ptr<DosTextInput> source = DosTextInput::open(file_name, encoding, std::string(arg));
  if (!source && refused_when_opened(arg)) return;
  if (!source) {
    const int error = errno;
    message.assign(arg);
    message.append(" file not found!");
    show_error(message, true,
               std::strerror(error) + (error == ENOENT ? beside_document(arg) : std::string()));
    return;
  }
  // A device named by the document (/dev/zero, a terminal) is no source: its text may
  // never end, and a terminal would wait for lines no one types.
  if (source->is_device()) {
    message.assign("Not a file: ");
    message.append(arg);
    show_error(message, true);
    return;
  }
  count_opened_source();
  ++source_depth;
  source_stack[static_cast<size_t>(source_depth)] = std::move(source);
  source_names[static_cast<size_t>(source_depth)].assign(arg);
  source_lines[static_cast<size_t>(source_depth)] = 0;
}

bool document_converted() { return source_stack[0] != nullptr && source_stack[0]->converts(); }

std::string placed(const std::string& text) {
  if (!reading_lines || source_depth < 0) return text;
  return input_place() + ": " + text;
}

std::string input_place() {
  if (source_depth < 0) return {};
  const auto at = static_cast<size_t>(source_depth);
  return source_names[at] + ":" + std::to_string(source_lines[at]);
}

void run_line_loop(std::unique_ptr<DosTextInput> document, const std::string& name) {
  source_stack[0] = std::move(document);
  source_names[0] = name == "-" ? "standard input" : name;
  source_lines[0] = 0;
  page_lines = 0;
  source_depth = 0;
  reading_lines = true;
  bool rest_of_cut_line = false;  // the next line read goes on with the one before
  while (source_depth >= 0) {
    DosTextInput* source = source_stack[static_cast<size_t>(source_depth)].get();
    std::string_view line;
    const uint64_t converted_before = last_converted_line().number;
    if (source == nullptr || !source->read_line_view(&line, read_limit)) {
      --source_depth;
      continue;
    }
    ++source_lines[static_cast<size_t>(source_depth)];
    note_line_read(line, converted_before);
    handle_line(line);
    const bool cut = source->line_cut();
    if (structure_listener != nullptr && (cut || rest_of_cut_line))
      structure_listener->line_cut(cut);
    rest_of_cut_line = cut;
  }
  reading_lines = false;
}

int formatter_main(int argc, char** argv, std::span<const OtherFormat> formats) {
  FormatterOptions options;
  if (std::optional<int> ended = read_formatter_options(argc, argv, &options, formats)) {
    return *ended;
  }
  // -C: the run goes on as if started there.
  if (options.directory && ::chdir(options.directory->c_str()) != 0) {
    std::fprintf(stderr, "qxfmt: cannot change to directory '%s': %s\n",
                 cli::visible(*options.directory).c_str(), std::strerror(errno));
    return exit_nothing_to_do;
  }
  if (options.outdir) return format_documents(options, format_document);
  return format_document(options);
}

int format_document(const FormatterOptions& options) {
  // -o: standard output is a temporary beside the file, which takes the file's name
  // only when the run is done and its output written in full.
  OutputFile output_file;
  if (options.output && !output_file.open("qxfmt", *options.output)) return exit_output_failed;
  // A format made from the printer stream (-T pdf): the stream is kept aside, and
  // rendered into standard output once complete.
  KeptPrinterStream kept_stream;
  if (std::optional<int> ended = kept_stream.begin(options)) return *ended;
  const char* named = options.document ? options.document->c_str() : nullptr;
  const bool safer = options.safer;
  // A document typed at the terminal ("qxfmt -") is read as a shell reads lines: echoed,
  // edited by the terminal, ended by Ctrl-D. The terminal is left to that; messages go
  // to standard error as lines.
  const bool typed = named != nullptr && std::strcmp(named, "-") == 0 && ::isatty(0) == 1;
  pc_start("qxfmt", options.batch || typed);
  // Pages shown on a terminal (the redirect forgotten) are shown in its character set;
  // in a file or a pipe they keep the printer's bytes.
  if (options.format == nullptr) set_stdout_encoding("");
  if (dos_major_version() < 2) {
    dos_stdout().write("Must use DOS 2.0 or greater");
    tone(12000, 2);
    return exit_old_dos;
  }
  console_init();
  put_line(banner_row, title);
  put_line(status_row, notice);
  reset_formatter();
  set_source_encoding(options.encoding);
  set_notes_counted(options.strict_all);
  const bool fonts_loaded = load_fonts();

  std::string opened_as;
  std::string shown_as;
  std::unique_ptr<DosTextInput> document = open_document(named, &opened_as, &shown_as);
  // Names the document gives are found from the working directory; a name beside the
  // document instead is pointed out (see beside_document).
  if (document && named != nullptr && std::strcmp(named, "-") != 0) {
    const std::string_view name(named);
    const size_t slash = name.rfind('/');
    if (slash != std::string_view::npos) document_folder.assign(name.substr(0, slash));
    if (slash == 0) document_folder.assign("/");
    const std::string hint =
        fonts_loaded || std::getenv("QXFNT") != nullptr ? std::string() : beside_document("qx.fnt");
    if (!hint.empty()) pc_warn(("no font file qx.fnt here" + hint).c_str());
  }
  if (document && safer) confine_names(opened_as.c_str());
  const int status = document ? exit_done : exit_nothing_to_do;
  // Another format comes from the same run: the printer stream is made as always, and
  // thrown away, while the listener is told the document's structure.
  std::unique_ptr<StructureListener> listener;
  if (options.format != nullptr && options.format->start != nullptr) {
    listener = options.format->start(options);
    structure_listener = listener.get();
  }
  run_line_loop(std::move(document), shown_as);

  finish_document();
  if (listener) {
    structure_listener = nullptr;
    listener->finish();
    listener.reset();
  }
  // A failed write ends the run here, before completion is shown, and before the
  // contents file takes its name: a run whose output was lost leaves the old one.
  if (!dos_stdout().close()) return exit_output_failed;
  if (!kept_stream.render(options)) return exit_output_failed;
  // Nothing formatted (no document): the output file is not made.
  if (!output_file.finish(status == exit_done)) return exit_output_failed;
  if (!close_contents_file()) return exit_output_failed;
  source_stack[0].reset();
  set_attr(7);
  put_line(status_row, "Formatting complete");
  if (options.strict && status == exit_done && strict_run_drew_messages("qxfmt")) {
    return exit_input_drew_messages;
  }
  return status;
}
