// The contents file.
#include "contents.h"

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "page.h"
#include "text_stream.h"

namespace {

std::unique_ptr<DosTextOutput> contents_file;
// Contents files replaced by a later "file": they receive nothing more but stay open
// until the end of the run.
std::vector<std::unique_ptr<DosTextOutput>> replaced_files;
std::string entry;
std::string name;

}  // namespace

bool contents_file_open() { return contents_file != nullptr; }

void write_contents_entry(std::string_view text) {
  if (!contents_file) return;
  char number[16] = {' ', ' '};
  char* end = std::to_chars(number + 2, number + sizeof number - 1, page_number).ptr;
  *end++ = '\n';
  entry.assign(text);
  entry.append(number, static_cast<size_t>(end - number));
  contents_file->write(entry.data(), entry.size());
}

void close_contents_file() {
  for (auto& file : replaced_files) file->close();
  replaced_files.clear();
  if (contents_file) contents_file->close();
  contents_file.reset();
}

void file_command(std::string_view arg) {
  if (contents_file) replaced_files.push_back(std::move(contents_file));
  name.assign(arg);
  contents_file = DosTextOutput::create(name.c_str());
}

void dump_command(std::string_view arg) { write_contents_entry(arg); }
