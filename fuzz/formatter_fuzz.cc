// Fuzz target: a whole formatter run. The input is a document, then optionally a font
// file and up to three files the document can name ("s1", "s2", "s3"), separated by
// lines that hold only "%%". Nothing may crash or hang, whatever the files hold, and
// the fast ways of text lines must print what the steps print one by one: the
// document is formatted with them and without them, and the outputs compared.
// A third run records the document's structure beside the printer stream and writes it
// as Markdown and as HTML: the printer bytes must not change, and the structure, the
// printer stream and both writers must agree on every heading's number.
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

namespace {

// The page commands whose numbers multiply the output: every line may bring that many
// blank lines or spaces.
bool multiplies_output(std::string_view name) {
  static constexpr std::string_view names[] = {"SP", "PS", "FM", "LM"};
  for (std::string_view n : names) {
    if (name.size() != n.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size(); ++i) {
      same = same && (name[i] & ~0x20) == n[i];
    }
    if (same) return true;
  }
  return false;
}

// A run's output grows with the page settings: a document of a few lines can ask for
// gigabytes of blank lines. Inputs whose page commands set a value above 512 (taken the
// way the formatter takes it, low 16 bits) are left out, to keep every run short.
bool output_stays_small(std::string_view text) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] != '.') continue;
    size_t pos = 1;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    size_t name_end = line.find_first_of(" ,", pos);
    if (!multiplies_output(line.substr(pos, name_end - pos))) continue;
    uint32_t value = 0;
    for (size_t i = pos; i <= line.size(); ++i) {
      if (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        value = value * 10 + static_cast<uint32_t>(line[i] - '0');
        continue;
      }
      if (static_cast<int16_t>(value & 0xFFFF) > 512) return false;
      value = 0;
    }
  }
  return true;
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

// The structure recorded for a run whose printer output is `printed`, and the pages the
// writers make of it, must agree with the printer run on every heading.
void check_headings(const StructuredDocument& structure, std::string_view printed) {
  const std::string markdown = export_markdown(structure);
  const std::string html = export_html(structure);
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
    // The heading ends a line of the printer stream, after the left margin; only
    // printer codes the document sent out (.output) may stand before it on that line.
    const std::string line =
        std::string(static_cast<size_t>(std::max<int>(e.left_margin, 0)), ' ') +
        std::string(e.number) + std::string(e.text.text);
    bool found = false;
    for (; next_line < lines.size() && !found; ++next_line) {
      const std::string_view printed_line = lines[next_line];
      if (printed_line.size() < line.size() ||
          printed_line.substr(printed_line.size() - line.size()) != line) {
        continue;
      }
      const size_t at = printed_line.size() - line.size();
      const char before = at == 0 ? '\n' : printed_line[at - 1];
      found = before == '\n' || !((before >= '0' && before <= '9') || before == '-' ||
                                  before == '.' || before == ' ');
    }
    if (!found) __builtin_trap();
  }

  std::vector<std::string_view> atx = atx_headings(markdown);
  const size_t first = 0;
  // The title comes first, in a metadata block: never a heading.
  if (!structure.title.empty() && !markdown.starts_with("---\ntitle: \"")) __builtin_trap();
  if (atx.size() != first + headings.size()) __builtin_trap();
  for (size_t i = 0; i < headings.size(); ++i) {
    const StructureElement& e = headings[i];
    const std::string prefix = std::string(static_cast<size_t>(std::min<int>(e.level, 6)), '#') +
                               " " + std::string(e.number);
    if (atx[first + i].substr(0, prefix.size()) != prefix) __builtin_trap();
  }

  std::vector<HtmlHeading> tags = html_headings(html);
  if (tags.size() != headings.size()) __builtin_trap();
  for (size_t i = 0; i < headings.size(); ++i) {
    const StructureElement& e = headings[i];
    if (tags[i].level != std::min<int>(e.level, 6)) __builtin_trap();
    if (e.level > 6 && tags[i].attributes.find("class=\"level-" + std::to_string(e.level) + "\"") ==
                           std::string_view::npos) {
      __builtin_trap();
    }
    if (tags[i].content.substr(0, e.number.size()) != e.number) __builtin_trap();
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
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 1 && !output_stays_small(parts[i])) return 0;
  }

  // Fast ways, the steps one by one, fast ways while the structure is recorded.
  std::string printed[3];
  StructuredDocument structure;
  for (const int run : {0, 1, 2}) {
    // Each run has its own scratch folder. The formatter bounds the files a run opens
    // itself (sources_per_run), so the guard's budget lets it reach that bound.
    enter_scratch(sources_per_run + 64);
    for (size_t i = 2; i < parts.size(); ++i) {
      write_scratch_file("s" + std::to_string(i - 1), parts[i]);
    }
    pc_test_reset();
    console_init();
    reset_formatter();
    fast_ways_allowed = run != 1;
    out_capture(&printed[run]);
    if (parts.size() > 1) load_font_file(*DosTextInput::from_bytes(std::string(parts[1])));
    // Recorded after the font file is read, as a run records it.
    std::optional<StructureRecorder> recorder;
    if (run == 2) recorder.emplace(structure);
    structure_listener = recorder ? &*recorder : nullptr;
    run_line_loop(DosTextInput::from_bytes(std::string(parts[0])));
    finish_document();
    close_contents_file();
    structure_listener = nullptr;
    out_capture(nullptr);
    reset_formatter();
    leave_scratch();
  }
  fast_ways_allowed = true;
  if (printed[0] != printed[1]) __builtin_trap();
  if (printed[0] != printed[2]) __builtin_trap();
  check_headings(structure, printed[2]);
  return 0;
}
