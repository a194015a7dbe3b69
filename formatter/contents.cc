// The contents file.
#include "contents.h"

#include <cerrno>
#include <charconv>
#include <cstring>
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

// "cannot WHAT contents file: NAME: REASON", in the words of the other messages about
// files.
void report(const char* what, const std::string& name, int error) {
  show_error(
      std::string("cannot ") + what + " contents file: " + name + ": " + std::strerror(error),
      true);
}

// Closes one contents file, which then takes its name; a write that failed on the way
// (a full disk) is reported, and the file is left as it was before the run.
bool close_one(ContentsFile& file) {
  if (!file.stream) return true;
  const bool written = file.stream->close();
  const int error = file.stream->error();
  file.stream.reset();
  if (!written) report("write", file.name, error);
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
  std::unique_ptr<DosTextOutput> stream = DosTextOutput::create(name.c_str());
  const int error = errno;
  // Refused at the create itself, the command has no effect: the contents file stays.
  if (!stream && refused_when_opened(arg)) return;
  if (contents_file.stream) replaced_files.push_back(std::move(contents_file));
  contents_file.name = name;
  contents_file.stream = std::move(stream);
  if (!contents_file.stream) report("create", contents_file.name, error);
}

void dump_command(std::string_view arg) { write_contents_entry(arg); }
