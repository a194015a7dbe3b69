// The contents file.
#include "contents.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "messages.h"
#include "page.h"
#include "pc/text_stream.h"
#include "safer.h"

namespace {

struct ContentsFile {
  std::unique_ptr<DosTextOutput> stream;
  std::string name;  // as written in the command
};

ContentsFile contents_file;
// Contents files replaced by a later "file": they receive nothing more but stay open
// until the end of the run.
std::vector<ContentsFile> replaced_files;
std::string entry;

// Closes one contents file; a write that failed on the way (a full disk) is reported.
bool close_one(ContentsFile& file) {
  if (!file.stream) return true;
  const bool written = file.stream->close();
  file.stream.reset();
  if (!written) show_error("cannot write contents file " + file.name, true);
  return written;
}

}  // namespace

bool contents_file_open() { return contents_file.stream != nullptr; }

void write_contents_entry(std::string_view text) {
  if (!contents_file.stream) return;
  char number[16] = {' ', ' '};
  char* end = std::to_chars(number + 2, number + sizeof number - 1, page_number).ptr;
  entry.assign(text);
  entry.append(number, static_cast<size_t>(end - number));
  // The entry's text comes from a command line, which holds no line feed.
  contents_file.stream->write_line(entry.data(), entry.size());
}

bool close_contents_file() {
  bool written = true;
  for (ContentsFile& file : replaced_files) written = close_one(file) && written;
  replaced_files.clear();
  return close_one(contents_file) && written;
}

void file_command(std::string_view arg) {
  const std::string name(arg);
  if (!name_allowed(arg, name.c_str(), NameUse::create)) return;
  if (contents_file.stream) replaced_files.push_back(std::move(contents_file));
  contents_file.name = name;
  contents_file.stream = DosTextOutput::create(contents_file.name.c_str());
}

void dump_command(std::string_view arg) { write_contents_entry(arg); }
