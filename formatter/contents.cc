// The contents file.
#include "contents.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "driver.h"
#include "messages.h"
#include "page.h"
#include "pc/names.h"
#include "pc/text_stream.h"
#include "safer.h"
#include "source_text.h"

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

// The file a contents file puts itself in place of when closed; empty when it is
// written in place (a device, a FIFO) or was not created.
std::string target_of(const ContentsFile& file) {
  return file.stream ? file.stream->replaced_file() : std::string();
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
  });
}

// The contents file opened earlier in the run that `target` names as well: the same
// file, or, while nothing of that name exists yet, a file still to be put in place
// whose name differs only in case (names match regardless of case once the first
// "file" has made its file, and the later "file" would have opened that one).
const ContentsFile* opened_earlier(const std::string& target) {
  const bool exists = host_path_exists(target);
  const size_t slash = target.rfind('/');
  for (const ContentsFile& file : replaced_files) {
    const std::string other = target_of(file);
    if (other == target) return &file;
    if (!exists && other.size() == target.size() &&
        other.compare(0, slash, target, 0, slash) == 0 && same_ignoring_case(other, target)) {
      return &file;
    }
  }
  return nullptr;
}

// Where a contents file named without a folder of its own goes (--outdir); empty: the
// working directory.
std::string contents_folder;

// Makes `stream` (null when it could not be created, for the reason `error`) the
// contents file named `name`.
void take_contents_file(std::string name, std::unique_ptr<DosTextOutput> stream, int error);

}  // namespace

bool contents_file_open() { return contents_file.stream != nullptr; }

void write_contents_entry(std::string_view text, size_t number_length, std::string_view as_read) {
  if (!contents_file.stream) return;
  char number[16] = {' ', ' '};
  char* end = std::to_chars(number + 2, number + sizeof number - 1, page_number).ptr;
  if (document_converted()) {
    // A converted document's contents are in UTF-8, its characters as written.
    entry.assign(text.substr(0, number_length));
    if (as_read == text.substr(number_length)) {
      append_source_utf8(as_read, &entry);
    } else {
      append_source_utf8(text.substr(number_length), &entry);
    }
  } else {
    entry.assign(text);
  }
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

void set_contents_folder(std::string folder) { contents_folder = std::move(folder); }

void file_command(std::string_view arg) {
  std::string name(arg);
  // With --outdir a relative name is made in the output folder, the user's choice:
  // --safer judges the name as written, the folder not being the document's.
  const bool in_output_folder = !contents_folder.empty() && !arg.empty() && arg[0] != '/' &&
                                arg[0] != '\\' && arg.find(':') == std::string_view::npos;
  if (in_output_folder ? !written_name_allowed(arg)
                       : !name_allowed(arg, name.c_str(), NameUse::create)) {
    return;
  }
  if (in_output_folder) name = contents_folder + "/" + name;
  std::unique_ptr<DosTextOutput> stream = DosTextOutput::create(name.c_str(), !in_output_folder);
  const int error = errno;
  // Refused at the create itself, the command has no effect: the contents file stays.
  if (!stream && refused_when_opened(arg)) return;
  DosTextOutput* previous = contents_file.stream.get();
  if (contents_file.stream) replaced_files.push_back(std::move(contents_file));
  take_contents_file(std::move(name), std::move(stream), error);
  // The file replaced takes no more entries: it gives up its descriptor until the end
  // of the run, so that no number of contents files leaves none for a later open.
  if (!replaced_files.empty() && replaced_files.back().stream.get() == previous) {
    replaced_files.back().stream->put_aside();
  }
}

namespace {

void take_contents_file(std::string name, std::unique_ptr<DosTextOutput> stream, int error) {
  contents_file.name = std::move(name);
  contents_file.stream = std::move(stream);
  if (!contents_file.stream) {
    report("create", contents_file.name, error);
    return;
  }
  // A file opened again, under any name, holds only what is written from now on: it
  // is put in place under the name it was first opened by, and the earlier opens of it
  // are dropped unwritten (they would only be replaced when the run ends).
  std::string target = target_of(contents_file);
  if (target.empty()) return;
  if (const ContentsFile* earlier = opened_earlier(target)) {
    const std::string first = target_of(*earlier);
    if (first != target) {
      if (std::unique_ptr<DosTextOutput> again = DosTextOutput::create(first.c_str())) {
        contents_file.stream = std::move(again);
        target = first;
      }
    }
  }
  std::erase_if(replaced_files,
                [&target](const ContentsFile& file) { return target_of(file) == target; });
}

}  // namespace

void dump_command(std::string_view arg) {
  write_contents_entry(arg, 0, arg);
  if (structure_listener != nullptr) structure_listener->contents_entry(arg);
}
