// Fuzz target: a whole formatter run. The input is a document, then optionally a font
// file and up to three files the document can name ("s1", "s2", "s3"), separated by
// lines that hold only "%%". Nothing may crash or hang, whatever the files hold.
// Each input is formatted twice: once with the fast ways while the document's structure
// is recorded beside the printer stream, once step by step with nothing recorded. The
// two printer streams must be the same bytes, which shows both that the fast ways print
// what the steps print and that recording changes nothing. Every recorded heading must
// end a line of the printer stream; on a quarter of the inputs (chosen by their bytes,
// so a run can be replayed) the structure is also written as Markdown and as HTML, and
// both must agree with it on every heading's number.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/video.h"
#include "contents.h"
#include "driver.h"
#include "fast_ways.h"
#include "fonts.h"
#include "harness.h"
#include "output.h"
#include "page.h"
#include "pc/testing.h"
#include "pc/text_stream.h"
#include "recorder.h"
#include "run.h"
#include "source_text.h"

namespace {

bool same_name(std::string_view name, std::string_view upper) {
  if (name.size() != upper.size()) return false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if ((name[i] & ~0x20) != upper[i]) return false;
  }
  return true;
}

// What the command lines of every source ask for, read the way the formatter reads
// them (or a little larger): what makes a run's output large, so that inputs whose runs
// would take seconds can be left out, and whether the document sends bytes of its own.
class InputCommands {
 public:
  // The page commands' numbers: every line may bring that many blank lines or spaces, so
  // a document of a few lines can ask for gigabytes of blank lines, or (a bottom margin
  // that wraps below zero) pages of thirty thousand lines. Values outside -100..100, taken
  // the way the formatter takes them (low 16 bits), are too large.
  static constexpr int largest_page_value = 100;
  // Markup makes a marked byte several: bs/be the byte, the first sequence, the byte
  // again and the second; bold the byte, its sequence and the byte again; underline the
  // byte and its sequence. The markups mark each other's output in turn, so a line of a
  // thousand bytes and three short sequences becomes megabytes (up to the 4 MiB a line
  // may grow). A marked byte may become at most this many.
  static constexpr size_t largest_markup_growth = 128;

  void read(std::string_view text) {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
      if (!line.empty() && line[0] == '.') read_command(line);
    }
  }

  bool small() const {
    const size_t growth = (bsbe_named_ ? 2 + longest_bs_ + longest_be_ : 1) *
                          (bold_named_ ? 2 + longest_bold_ : 1) * (ul_named_ ? 1 + longest_ul_ : 1);
    return page_values_small_ && growth <= largest_markup_growth;
  }

  // ".output": any bytes may stand before a heading on its line.
  bool sends_own_bytes() const { return sends_own_bytes_; }

 private:
  void read_command(std::string_view line) {
    size_t pos = 1;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    const size_t name_end = std::min(line.find_first_of(" ,", pos), line.size());
    const std::string_view name = line.substr(pos, name_end - pos);
    if (same_name(name, "SP") || same_name(name, "PS") || same_name(name, "FM") ||
        same_name(name, "LM")) {
      read_page_values(line.substr(name_end));
    } else if (same_name(name, "BS")) {
      longest_bs_ = std::max(longest_bs_, sequence_length(line, name_end));
      bsbe_named_ = true;
    } else if (same_name(name, "BE")) {
      longest_be_ = std::max(longest_be_, sequence_length(line, name_end));
      bsbe_named_ = true;
    } else if (same_name(name, "BOLD")) {
      longest_bold_ = std::max(longest_bold_, sequence_length(line, name_end));
      bold_named_ = true;
    } else if (same_name(name, "UL")) {
      longest_ul_ = std::max(longest_ul_, sequence_length(line, name_end));
      ul_named_ = true;
    } else if (same_name(name, "OUTPUT")) {
      sends_own_bytes_ = true;
    }
  }

  // Every run of digits counts, not only the fields the command reads.
  void read_page_values(std::string_view arg) {
    uint32_t value = 0;
    for (size_t i = 0; i <= arg.size(); ++i) {
      if (i < arg.size() && arg[i] >= '0' && arg[i] <= '9') {
        value = value * 10 + static_cast<uint32_t>(arg[i] - '0');
        continue;
      }
      const int16_t taken = static_cast<int16_t>(value & 0xFFFF);
      if (taken > largest_page_value || taken < -largest_page_value) page_values_small_ = false;
      value = 0;
    }
  }

  // A markup command: one separator, the marker after any spaces, then after more spaces
  // the sequence, to the end of the line.
  static size_t sequence_length(std::string_view line, size_t name_end) {
    size_t pos = name_end + 1;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    ++pos;  // the marker
    while (pos < line.size() && line[pos] == ' ') ++pos;
    return pos < line.size() ? line.size() - pos : 0;
  }

  bool page_values_small_ = true;
  bool sends_own_bytes_ = false;
  bool bsbe_named_ = false, bold_named_ = false, ul_named_ = false;
  size_t longest_bs_ = 0, longest_be_ = 0, longest_bold_ = 0, longest_ul_ = 0;
};

// The files one run may open. The formatter's own bound (sources_per_run, ten thousand)
// has a test of its own; reaching it takes seconds under the sanitizers, and a source
// that requires itself twice reaches it. Here opens past this many fail, as for a file
// that is not there: enough for sources nested as deep as the formatter lets them
// (source_stack_size, 26) and the contents file, and a source that requires itself
// ends after a few dozen files.
constexpr int opens_per_run = 32;
static_assert(opens_per_run > source_stack_size);
// And their bytes: every source is read and its encoding guessed each time it is
// opened, so a document that requires a source of a few KB again and again would spend
// its time there. Past this many bytes of sources opened, opens fail as above: room for
// sources nested to the limit, and for several readings of each of the input's files.
constexpr long long bytes_per_run = 8 << 10;

// Past this many bytes of output from the first run the second is left out: only inputs
// that ask for large pages (within the bounds above) and many of them print so much.
constexpr size_t largest_compared_output = size_t{2} << 20;

// Whether the structure of this input is also written as Markdown and HTML: one input in
// four, by a hash of its bytes.
bool exports_checked(std::string_view input) {
  uint32_t hash = 2166136261u;
  for (const char c : input) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return (hash >> 24) % 4 == 0;
}

// The lines of `text` (split at line feeds).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// The ATX heading lines of CommonMark `markdown` outside fenced code blocks, as written
// at the start of a line ("#" to "######", then a space or nothing).
std::vector<std::string_view> atx_headings(std::string_view markdown) {
  std::vector<std::string_view> headings;
  char fence = 0;  // the fence character of the open code block; 0: none
  size_t fence_length = 0;
  for (std::string_view line : lines_of(markdown)) {
    size_t indent = 0;
    while (indent < line.size() && indent < 4 && line[indent] == ' ') ++indent;
    std::string_view rest = line.substr(indent);
    size_t run = 0;
    if (indent < 4 && !rest.empty() && (rest[0] == '`' || rest[0] == '~')) {
      while (run < rest.size() && rest[run] == rest[0]) ++run;
    }
    if (fence != 0) {
      if (run >= fence_length && rest[0] == fence &&
          rest.find_first_not_of(" \t", run) == std::string_view::npos) {
        fence = 0;
      }
      continue;
    }
    if (run >= 3 && (rest[0] == '~' || rest.find('`', run) == std::string_view::npos)) {
      fence = rest[0];
      fence_length = run;
      continue;
    }
    size_t hashes = 0;
    while (hashes < line.size() && line[hashes] == '#') ++hashes;
    if (hashes >= 1 && hashes <= 6 && (hashes == line.size() || line[hashes] == ' ')) {
      headings.push_back(line);
    }
  }
  return headings;
}

// One heading element of an HTML page: its tag's level, its attributes, its content.
struct HtmlHeading {
  int level;
  std::string_view attributes;
  std::string_view content;
};

// The <h1> to <h6> elements of `page` that carry an id, in order.
std::vector<HtmlHeading> html_headings(std::string_view page) {
  std::vector<HtmlHeading> headings;
  for (size_t at = page.find("<h"); at != std::string_view::npos; at = page.find("<h", at + 2)) {
    if (at + 3 >= page.size() || page[at + 2] < '1' || page[at + 2] > '6' || page[at + 3] != ' ') {
      continue;
    }
    const size_t close = page.find('>', at);
    if (close == std::string_view::npos) continue;
    std::string_view attributes = page.substr(at + 4, close - at - 4);
    if (attributes.substr(0, 4) != "id=\"") continue;
    const size_t end = page.find("</h", close);
    if (end == std::string_view::npos) __builtin_trap();  // a heading never closed
    headings.push_back({page[at + 2] - '0', attributes, page.substr(close + 1, end - close - 1)});
  }
  return headings;
}

// A heading as the printer stream shows it: the left margin, the number and the text.
// Characters of the text that the conversion into the printer's code page wrote
// otherwise (a '?', a transliteration) are recorded as the source wrote them, marked;
// in the printer stream they may be anything. So the heading is its head (up to the
// first such character), then the pieces of text between and after them.
struct PrintedHeading {
  std::string head;
  std::vector<std::string_view> pieces;
};

PrintedHeading printed_heading(const StructureElement& e) {
  PrintedHeading heading;
  heading.head.assign(static_cast<size_t>(std::max<int>(e.left_margin, 0)), ' ');
  heading.head.append(e.number);
  const std::string_view text = e.text.text;
  size_t piece_start = 0;
  bool marked_any = false;
  for (size_t at = 0; at < text.size(); ++at) {
    std::string_view source;
    const size_t marked = marked_character(text, at, &source);
    if (marked == 0) continue;
    if (marked_any) {
      heading.pieces.push_back(text.substr(piece_start, at - piece_start));
    } else {
      heading.head.append(text.substr(0, at));
    }
    marked_any = true;
    piece_start = at + marked;
    at += marked - 1;
  }
  if (marked_any) {
    heading.pieces.push_back(text.substr(piece_start));
  } else {
    heading.head.append(text);
  }
  return heading;
}

// Whether `line` of the printer stream ends with `heading`. Unless the document sends
// bytes of its own (.output), nothing may stand before it on the line that would make
// the number or the margin longer.
bool ends_with_heading(std::string_view line, const PrintedHeading& heading,
                       bool own_bytes_before) {
  const std::string_view last = heading.pieces.empty() ? "" : heading.pieces.back();
  if (!line.ends_with(last)) return false;
  const size_t end = line.size() - last.size();  // where the head and the pieces must fit
  for (size_t at = heading.pieces.empty() ? end - std::min(end, heading.head.size()) : 0;
       at + heading.head.size() <= end; ++at) {
    at = line.find(heading.head, at);
    if (at == std::string_view::npos || at + heading.head.size() > end) return false;
    const char before = at == 0 ? '\n' : line[at - 1];
    if (!own_bytes_before &&
        (before == ' ' || before == '-' || before == '.' || (before >= '0' && before <= '9'))) {
      continue;
    }
    if (heading.pieces.empty()) return at + heading.head.size() == end;
    // The pieces between marked characters, in order, each as early as it can stand.
    size_t from = at + heading.head.size();
    bool fits = true;
    for (size_t k = 0; k + 1 < heading.pieces.size() && fits; ++k) {
      const size_t found = line.find(heading.pieces[k], from);
      fits = found != std::string_view::npos && found + heading.pieces[k].size() <= end;
      if (fits) from = found + heading.pieces[k].size();
    }
    if (fits) return true;
  }
  return false;
}

// Every heading of the structure recorded for a run whose printer output is `printed`
// ends a line of it, in order. Returns the headings.
std::vector<StructureElement> check_printed_headings(const StructuredDocument& structure,
                                                     std::string_view printed,
                                                     bool own_bytes_before) {
  std::vector<StructureElement> headings;  // views into the record
  // The printer stream's lines, read once: headings are printed in their order, so
  // each is looked for from the line after the one before.
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < printed.size();) {
    size_t end = printed.find('\n', at);
    if (end == std::string_view::npos) end = printed.size();
    lines.push_back(printed.substr(at, end - at));
    at = end + 1;
  }
  size_t next_line = 0;
  for (const StructureElement& e : structure.elements) {
    if (e.kind != StructureElement::heading) continue;
    headings.push_back(e);
    const PrintedHeading heading = printed_heading(e);
    bool found = false;
    for (; next_line < lines.size() && !found; ++next_line) {
      found = ends_with_heading(lines[next_line], heading, own_bytes_before);
    }
    if (!found) __builtin_trap();
  }
  return headings;
}

// The pages the writers make of the structure agree with it on every heading.
void check_exports(const StructuredDocument& structure,
                   const std::vector<StructureElement>& headings) {
  const std::string markdown = export_markdown(structure);
  std::vector<std::string_view> atx = atx_headings(markdown);
  // The title comes first, in a metadata block: never a heading.
  if (!structure.title.empty() && !markdown.starts_with("---\ntitle: \"")) __builtin_trap();
  if (atx.size() != headings.size()) __builtin_trap();
  for (size_t i = 0; i < headings.size(); ++i) {
    const StructureElement& e = headings[i];
    const std::string prefix = std::string(static_cast<size_t>(std::min<int>(e.level, 6)), '#') +
                               " " + std::string(e.number);
    if (!atx[i].starts_with(prefix)) __builtin_trap();
  }

  const std::string html = export_html(structure);
  std::vector<HtmlHeading> tags = html_headings(html);
  if (tags.size() != headings.size()) __builtin_trap();
  for (size_t i = 0; i < headings.size(); ++i) {
    const StructureElement& e = headings[i];
    if (tags[i].level != std::min<int>(e.level, 6)) __builtin_trap();
    if (e.level > 6 && tags[i].attributes.find("class=\"level-" + std::to_string(e.level) + "\"") ==
                           std::string_view::npos) {
      __builtin_trap();
    }
    if (!tags[i].content.starts_with(e.number)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silence_stdout();  // the formatted pages go to /dev/null
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> parts = split_parts(input, 5);
  InputCommands commands;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 1) commands.read(parts[i]);  // not the font file
  }
  if (!commands.small()) return 0;

  // The fast ways with the structure recorded, then the steps one by one.
  std::string printed[2];
  StructuredDocument structure;
  for (const int run : {0, 1}) {
    enter_scratch(opens_per_run, bytes_per_run);
    for (size_t i = 2; i < parts.size(); ++i) {
      write_scratch_file("s" + std::to_string(i - 1), parts[i]);
    }
    pc_test_reset();
    console_init();
    reset_formatter();
    fast_ways_allowed = run == 0;
    out_capture(&printed[run]);
    if (parts.size() > 1) load_font_file(*DosTextInput::from_bytes(std::string(parts[1])));
    // Recorded after the font file is read, as a run records it.
    std::optional<StructureRecorder> recorder;
    if (run == 0) recorder.emplace(structure);
    structure_listener = recorder ? &*recorder : nullptr;
    run_line_loop(DosTextInput::from_bytes(std::string(parts[0])));
    finish_document();
    close_contents_file();
    structure_listener = nullptr;
    out_capture(nullptr);
    reset_formatter();
    leave_scratch();
    // The run's reports go with it: what an input allocates, it frees, so the fuzzer
    // need not run it again to look for a leak.
    pc_test_reset();
    if (printed[0].size() > largest_compared_output) break;
  }
  fast_ways_allowed = true;
  if (printed[0].size() > largest_compared_output) return 0;
  if (printed[0] != printed[1]) __builtin_trap();
  const std::vector<StructureElement> headings =
      check_printed_headings(structure, printed[0], commands.sends_own_bytes());
  if (exports_checked(input)) check_exports(structure, headings);
  return 0;
}

// A run frees megabytes (the printer streams, the sources' buffers), and the sanitizer
// holds 256 MB of freed memory back by default to catch late uses: a use of memory freed
// in the same run is still caught with a quarter of that, at a third of the peak memory.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=64"; }
