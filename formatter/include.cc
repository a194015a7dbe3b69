// Copying an included file to the output in chunks of 4096 bytes.
#include "include.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "dos/bdos.h"
#include "driver.h"
#include "messages.h"
#include "output.h"
#include "page.h"
#include "pc/encoding.h"
#include "safer.h"
#include "structure_events.h"

namespace {

constexpr uint16_t chunk_size = 4096;
// The file is only read, so it is opened for reading only: a file the user may read
// but not write is copied like any other.
constexpr uint16_t read_access = 0;
constexpr uint16_t from_start = 0;

char chunk[chunk_size];
std::string include_name;

// Reads the chunk at `offset`: the bytes read, or -1 after a failed read (reported
// already; what it returned is DOS's error code, not a count. The register block's
// carry is gone by now, since the report itself used it, so the error kept by the read
// is what tells).
int read_chunk(int16_t handle, uint32_t offset) {
  bdos_lseek(handle, static_cast<int32_t>(offset), from_start);
  int got = bdos_read(handle, chunk, chunk_size);
  return bdos_error != 0 ? -1 : got;
}

// The file's bytes as they are: every full chunk, then the last, short one without a
// final form feed.
void copy_unchanged(int16_t handle) {
  for (uint32_t offset = 0;; offset += chunk_size) {
    int got = read_chunk(handle, offset);
    if (got < 0) break;
    if (got == chunk_size) {
      out_write(chunk, chunk_size);
      continue;
    }
    if (got > 0 && chunk[got - 1] == '\f') --got;
    if (got > 0) out_write(chunk, static_cast<size_t>(got));
    break;
  }
}

// The encoding the file is converted from: empty when its bytes are copied as they are.
// Only text is converted; a file that is no text in the encoding (a NUL byte, a byte
// that is no character) may be printer data and is copied unchanged. Under auto, a
// file is UTF-8 text when the documents' rule reads it as UTF-8 and it is valid.
// Nothing after a failed read (reported already): the copy ends there.
std::optional<std::string> text_encoding_of(int16_t handle, const std::string& encoding) {
  if (encoding_is_printer_page(encoding)) return std::string();
  if (encoding_is_auto(encoding)) {
    TextScan scan;
    for (uint32_t offset = 0;; offset += chunk_size) {
      const int got = read_chunk(handle, offset);
      if (got < 0) return std::nullopt;
      if (got == 0) break;
      scan.feed(chunk, static_cast<size_t>(got));
      if (got < chunk_size || (scan.settled() && !scan.valid_text())) break;
    }
    return scan.utf8() && scan.valid_text() ? "UTF-8" : std::string();
  }
  std::unique_ptr<TextConverter> check = TextConverter::create(encoding, include_name);
  if (!check) return std::string();
  check->set_quiet(true);
  std::string ignored;
  for (uint32_t offset = 0;; offset += chunk_size) {
    const int got = read_chunk(handle, offset);
    if (got < 0) return std::nullopt;
    const bool last = got < chunk_size;
    ignored.clear();
    const size_t used = check->convert(chunk, static_cast<size_t>(got), last, &ignored);
    if (check->saw_invalid() || check->saw_nul()) return std::string();
    if (last) break;
    // The part of a character at the chunk's end is read again with the next chunk.
    offset -= static_cast<uint32_t>(static_cast<size_t>(got) - used);
  }
  return encoding;
}

// The file's text converted to the printer's code page, written as the unchanged copy is: a form
// feed that ends the converted bytes is dropped unless they fill their last chunk.
void copy_converted(int16_t handle, const std::string& encoding) {
  std::unique_ptr<TextConverter> converter = TextConverter::create(encoding, include_name);
  if (!converter) return;
  std::string converted;
  size_t written = 0;  // converted bytes written before those in `converted`
  for (uint32_t offset = 0;; offset += chunk_size) {
    const int got = read_chunk(handle, offset);
    if (got < 0) break;
    const bool last = got < chunk_size;
    const size_t used = converter->convert(chunk, static_cast<size_t>(got), last, &converted);
    if (last) break;
    offset -= static_cast<uint32_t>(static_cast<size_t>(got) - used);
    // Everything but the last converted byte can go: only that one may be dropped.
    if (converted.size() > 1) {
      out_write(converted.data(), converted.size() - 1);
      written += converted.size() - 1;
      converted.erase(0, converted.size() - 1);
    }
  }
  const size_t total = written + converted.size();
  if (!converted.empty() && converted.back() == '\f' && total % chunk_size != 0) {
    converted.pop_back();
  }
  out_write(converted.data(), converted.size());
}

}  // namespace

void include_command(std::string_view arg) {
  include_name.assign(arg);
  if (!name_allowed(arg, include_name.c_str(), NameUse::open)) return;
  if (!may_open_another_source(arg)) return;
  int16_t handle = bdos_open(include_name.c_str(), read_access);
  if (handle == -1) {
    const int error = errno;
    if (!refused_when_opened(arg)) {
      // A device or a FIFO is refused as no file, whatever the open said.
      struct stat st;
      const bool other =
          ::stat(include_name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
      show_error("File Not FOUND", false,
                 std::string(arg) + ": " + (other ? "Not a file" : std::strerror(error)) +
                     (error == ENOENT ? beside_document(arg) : std::string()));
    }
    return;
  }
  count_opened_source();
  end_page_asked();
  if (structure_listener != nullptr) structure_listener->begin_raw_block(arg);
  const std::optional<std::string> encoding = text_encoding_of(handle, source_encoding());
  if (encoding && encoding->empty()) {
    copy_unchanged(handle);
  } else if (encoding) {
    copy_converted(handle, *encoding);
  }
  bdos_close(handle);
  if (structure_listener != nullptr) structure_listener->end_raw_block();
  end_page_asked();
}
