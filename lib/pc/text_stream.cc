// DOS text streams over host files, read and written in large blocks.
#include "pc/text_stream.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "atomic/atomic_file.h"
#include "pc/confine.h"
#include "pc/encoding.h"
#include "pc/encoding_guess.h"
#include "pc/machine.h"
#include "pc/names.h"
#include "pc/state.h"

namespace {

constexpr size_t block_size = 1 << 16;
constexpr char ctrl_z = 26;

// Where ASCII text read as it stands ends: the line (from 1) and the characters of it
// before that place, for the reports of a converter that takes over there.
struct Place {
  long line = 1;
  long column = 0;
  bool any = false;  // any text passed at all
  void pass(const char* p, size_t n) {
    if (n == 0) return;
    any = true;
    const char* end = p + n;
    for (const char* lf; (lf = static_cast<const char*>(std::memchr(p, '\n', end - p)));) {
      ++line;
      column = 0;
      p = lf + 1;
    }
    column += end - p;
  }
};

// True when a byte of data[0, n) is beyond ASCII.
bool holds_beyond_ascii(const char* data, size_t n) {
  return std::any_of(data, data + n, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Bytes of a text file, with the DOS text rules applied line by line.
class TextReader : public DosTextInput {
 public:
  // The block, and the copy of a line, are followed by the padding a view promises.
  explicit TextReader(int fd) : fd_(fd), buf_(block_size + view_padding) {}
  explicit TextReader(std::string bytes) : fd_(-1), buf_(bytes.begin(), bytes.end()) {
    end_ = buf_.size();
    buf_.resize(end_ + view_padding);
  }
  // A reader of text in another encoding, converted to code page 437 a line at a time
  // before the DOS text rules see it: from a descriptor, or from bytes (fd -1).
  TextReader(int fd, std::unique_ptr<TextConverter> converter, std::string bytes = {})
      : fd_(fd),
        buf_(block_size + view_padding),
        converter_(std::move(converter)),
        raw_mem_(std::move(bytes)),
        raw_(raw_block_size) {}
  ~TextReader() override {
    if (fd_ >= 0) close(fd_);
  }

  void set_failed() { failed_ = true; }

  // Auto: the blocks are read as they are as long as they hold nothing but ASCII,
  // which reads the same in every encoding auto chooses among, so a file or a pipe is
  // formatted as it flows. The first block that holds more decides the encoding (see
  // pc/encoding_guess.h); read otherwise than as the printer's code page, the text is
  // converted from that block on. Nothing is held beyond the block.
  void watch(const std::string& shown_name) {
    watching_ = true;
    shown_name_ = shown_name;
  }

  // Lines are copied in runs: a run ends at the line feed, at the room left, or at the
  // next CR or Ctrl-Z. Those two are rare in most files, so their positions in the
  // block are found once with memchr and kept until the reading passes them.
  int read_line(char* out, int size) override {
    if (size <= 0) return -1;
    const size_t room = static_cast<size_t>(size - 1);
    size_t stored = 0;
    while (stored < room && !ended_) {
      if (pos_ == end_ && !refill()) break;
      const char* start = buf_.data() + pos_;
      const size_t span = std::min(end_ - pos_, room - stored);
      const size_t rare = next_rare();
      const size_t run = std::min(span, rare - pos_);
      if (const void* lf = std::memchr(start, '\n', run)) {
        const size_t n = static_cast<size_t>(static_cast<const char*>(lf) - start) + 1;
        std::memcpy(out + stored, start, n);
        stored += n;
        pos_ += n;
        break;
      }
      std::memcpy(out + stored, start, run);
      stored += run;
      pos_ += run;
      // Stopped short of both the room and the block's end: a CR (dropped) or a Ctrl-Z.
      if (stored < room && pos_ < end_) {
        if (buf_[pos_] == ctrl_z) {
          ended_ = true;
        } else {
          ++pos_;
        }
      }
    }
    out[stored] = 0;
    // Nothing stored with room to store means the end of the text was reached.
    if (stored == 0 && room > 0) return -1;
    return static_cast<int>(stored);
  }

  bool read_line_view(std::string_view* line, int size) override {
    cut_ = false;
    return view_in_place(line, size) || read_line_copy(line, size);
  }
  bool line_cut() const override { return cut_; }

  bool failed() const override { return failed_; }
  bool converts() const override { return converter_ != nullptr; }

  bool is_device() const override {
    struct stat st;
    return fd_ >= 0 && fstat(fd_, &st) == 0 && (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode));
  }

 private:
  // The line lies whole in the block, ends at a line feed within the read limit and
  // holds no CR or Ctrl-Z, except a CR right before the line feed: viewed in place.
  // False, with nothing read, for any other line.
  bool view_in_place(std::string_view* line, int size) {
    if (size <= 1 || ended_ || (pos_ == end_ && !refill())) return false;
    const char* start = buf_.data() + pos_;
    const size_t window = std::min(end_ - pos_, static_cast<size_t>(size - 1));
    const char* found = find_line_feed(start, window);
    if (found == nullptr) return false;
    const size_t lf = static_cast<size_t>(found - buf_.data());
    const size_t rare = next_rare();
    size_t length = lf - pos_;
    if (rare == lf - 1 && buf_[rare] == '\r') {
      --length;
    } else if (rare < lf) {
      return false;
    }
    *line = std::string_view(start, length);
    pos_ = lf + 1;
    return true;
  }

  // Anything else is read as read_line reads it.
  bool read_line_copy(std::string_view* line, int size) {
    if (size <= 0) return false;
    copy_.resize(static_cast<size_t>(size) + view_padding);
    const int n = read_line(copy_.data(), size);
    if (n < 0) return false;
    size_t length = static_cast<size_t>(n);
    if (length > 0 && copy_[length - 1] == '\n') {
      --length;
    } else {
      cut_ = n == size - 1;
    }
    *line = std::string_view(copy_.data(), length);
    return true;
  }

  bool refill() {
    if (converter_) return refill_converted();
    if (fd_ < 0 || eof_) return false;
    pos_ = 0;
    end_ = 0;
    next_cr_ = unknown;
    next_ctrl_z_ = unknown;
    next_rare_ = unknown;
    for (;;) {
      ssize_t n = ::read(fd_, buf_.data(), block_size);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed_ = true;
      if (n <= 0) {
        eof_ = true;
        return false;
      }
      end_ = static_cast<size_t>(n);
      if (watching_) [[unlikely]]
        return watch_block();
      return true;
    }
  }

  // See watch(): the block just read is looked at.
  bool watch_block() {
    const bool at_start = !passed_.any;
    if (!holds_beyond_ascii(buf_.data(), end_)) {
      passed_.pass(buf_.data(), end_);
      return true;
    }
    watching_ = false;
    if (at_start) top_up_block();
    const EncodingGuess guess = guess_encoding(std::string_view(buf_.data(), end_), at_start);
    if (guess.close) report_encoding(close_guess_note(guess, shown_name_), ReportWeight::note);
    if (encoding_is_printer_page(guess.encoding)) return true;
    std::unique_ptr<TextConverter> converter = TextConverter::create(guess.encoding, shown_name_);
    if (!converter) return true;
    if (passed_.any) converter->start_at(passed_.line, passed_.column);
    converter_ = std::move(converter);
    raw_.assign(buf_.data(), buf_.data() + end_);
    raw_.resize(std::max(end_, raw_block_size));
    raw_pos_ = 0;
    raw_end_ = end_;
    return refill_converted();
  }

  // A pipe's first piece too short to hold a whole byte-order mark is read on until
  // it does (or the stream ends). Nothing more is waited for: a writer that waits for
  // the output of what it wrote must not wait for ever.
  void top_up_block() {
    while (end_ < longest_mark && !eof_) {
      const ssize_t n = ::read(fd_, buf_.data() + end_, block_size - end_);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed_ = true;
      if (n <= 0) {
        eof_ = true;
        break;
      }
      end_ += static_cast<size_t>(n);
    }
  }

  // The block filled with the code page 437 text of the next line of the source (or
  // as much of it as a block holds).
  bool refill_converted() {
    pos_ = 0;
    end_ = 0;
    next_cr_ = unknown;
    next_ctrl_z_ = unknown;
    next_rare_ = unknown;
    while (pending_pos_ == pending_.size()) {
      pending_.clear();
      pending_pos_ = 0;
      if (raw_done_) {
        eof_ = true;
        return false;
      }
      if (raw_pos_ == raw_end_ || raw_short_) read_raw();
      const size_t used = converter_->convert_line(raw_.data() + raw_pos_, raw_end_ - raw_pos_,
                                                   raw_eof_, &pending_);
      raw_pos_ += used;
      // Nothing used: the bytes left begin a character whose rest is still to be read.
      raw_short_ = used == 0;
      if (raw_eof_ && raw_pos_ == raw_end_) raw_done_ = true;
    }
    const size_t n = std::min(block_size, pending_.size() - pending_pos_);
    std::memcpy(buf_.data(), pending_.data() + pending_pos_, n);
    pending_pos_ += n;
    end_ = n;
    return true;
  }

  // The bytes not yet converted moved to the front of the raw buffer, and more read
  // after them.
  void read_raw() {
    if (raw_eof_) return;
    const size_t rest = raw_end_ - raw_pos_;
    std::memmove(raw_.data(), raw_.data() + raw_pos_, rest);
    raw_pos_ = 0;
    raw_end_ = rest;
    const size_t room = raw_.size() - raw_end_;
    if (fd_ < 0) {
      const size_t n = std::min(room, raw_mem_.size() - raw_mem_pos_);
      std::memcpy(raw_.data() + raw_end_, raw_mem_.data() + raw_mem_pos_, n);
      raw_mem_pos_ += n;
      raw_end_ += n;
      raw_eof_ = n == 0;
      return;
    }
    for (;;) {
      const ssize_t n = ::read(fd_, raw_.data() + raw_end_, room);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed_ = true;
      if (n <= 0) {
        raw_eof_ = true;
        return;
      }
      raw_end_ += static_cast<size_t>(n);
      return;
    }
  }

  static constexpr size_t unknown = static_cast<size_t>(-1);
  static constexpr size_t raw_block_size = 1 << 14;
  static constexpr size_t longest_mark = 4;  // bytes of a UTF-32 byte-order mark

  // The first line feed among the n bytes at p, or null. The block's padding lets it
  // look sixteen bytes at a time past the last of them; what it sees there is ignored.
  static const char* find_line_feed(const char* p, size_t n) {
#if defined(__SSE2__)
    const __m128i line_feed = _mm_set1_epi8('\n');
    for (size_t k = 0; k < n; k += 16) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
      const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, line_feed)));
      if (found != 0) {
        const size_t at = k + static_cast<size_t>(__builtin_ctz(found));
        return at < n ? p + at : nullptr;
      }
    }
    return nullptr;
#else
    return static_cast<const char*>(std::memchr(p, '\n', n));
#endif
  }

  // The position of the next byte c at or after the read position in the block (the
  // block's end when there is none), found again only once the reading has passed the
  // one found before.
  size_t next_of(char c, size_t& found) {
    if (found == unknown || found < pos_) {
      const void* p = std::memchr(buf_.data() + pos_, c, end_ - pos_);
      found = p != nullptr ? static_cast<size_t>(static_cast<const char*>(p) - buf_.data()) : end_;
    }
    return found;
  }

  // The next CR or Ctrl-Z, whichever comes first.
  size_t next_rare() {
    if (next_rare_ == unknown || next_rare_ < pos_) {
      next_rare_ = std::min(next_of('\r', next_cr_), next_of(ctrl_z, next_ctrl_z_));
    }
    return next_rare_;
  }

  int fd_;
  std::vector<char> buf_;
  std::vector<char> copy_;  // a line read_line_view could not view in place
  bool cut_ = false;        // the line last viewed stopped at the read limit
  size_t next_cr_ = unknown;
  size_t next_ctrl_z_ = unknown;
  size_t next_rare_ = unknown;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;    // the host file has no more bytes
  bool ended_ = false;  // a Ctrl-Z ended the text
  bool failed_ = false;
  // Converted text: the source's own bytes (read from fd_, or held in raw_mem_) in
  // raw_, and the code page 437 bytes of the line converted last in pending_.
  std::unique_ptr<TextConverter> converter_;
  std::string raw_mem_;
  size_t raw_mem_pos_ = 0;
  std::vector<char> raw_;
  size_t raw_pos_ = 0;
  size_t raw_end_ = 0;
  bool raw_eof_ = false;    // no more source bytes to read
  bool raw_done_ = false;   // and every one read is converted
  bool raw_short_ = false;  // the bytes left are part of a character
  std::string pending_;
  size_t pending_pos_ = 0;
  // Auto, not yet decided (see watch()).
  bool watching_ = false;
  Place passed_;  // where the blocks read as they came end
  std::string shown_name_;
};

void write_stderr(const std::string& s) {
  pc_internal::before_message();
  const char* p = s.data();
  size_t n = s.size();
  while (n > 0) {
    ssize_t w = ::write(2, p, n);
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// A text file written through one buffer, every LF going out as CR LF. Data is taken
// in pieces of at most a block; a piece whose every byte were a line feed doubles, so
// the buffer has room for a block left unflushed and two more. The write position is
// the window lent to lines built in place: after every write the buffer holds less
// than a block, so a line of a block and its line end always fit there.
class TextWriter : public DosTextOutput {
 public:
  // The buffer is not cleared: every byte is written before it is sent, and a run that
  // opens many contents files would otherwise clear 192 KB for each.
  TextWriter(int fd, bool is_stdout)
      : fd_(fd), is_stdout_(is_stdout), buf_(new char[3 * block_size]) {
    window_ = buf_.get();
    window_full_ = buf_.get() + block_size;
    window_max_ = block_size;
  }
  // A file created by name: written under a temporary name until it is closed.
  explicit TextWriter(std::unique_ptr<atomic_io::AtomicFile> file) : TextWriter(file->fd(), false) {
    file_ = std::move(file);
  }
  // Standard output is flushed; a file that was never closed is abandoned, as after
  // an error: what it replaces stays as it was.
  ~TextWriter() override {
    if (is_stdout_) close();
  }

  void write(const char* data, size_t n) override {
    if (closed_ || failed_) return;
    while (n > 0) {
      const size_t piece = std::min(n, block_size);
      const char* end = data + piece;
      char* out = window_;
      while (data < end) {
        if (*data == '\n') {  // runs of line ends (blank lines) need no search
          *out++ = '\r';
          *out++ = '\n';
          ++data;
          continue;
        }
        const void* found = std::memchr(data, '\n', static_cast<size_t>(end - data));
        const char* stop = found != nullptr ? static_cast<const char*>(found) : end;
        std::memcpy(out, data, static_cast<size_t>(stop - data));
        out += stop - data;
        data = stop;
      }
      n -= piece;
      window_ = out;
      if (window_ >= window_full_) flush();
    }
  }

  void write_line(const char* data, size_t n) override {
    if (closed_ || failed_) return;
    while (n >= block_size) {  // only a line longer than the output's block
      std::memcpy(window_, data, block_size);
      window_ += block_size;
      data += block_size;
      n -= block_size;
      flush();
      if (failed_) return;
    }
    std::memcpy(window_, data, n);
    window_ += n;
    *window_++ = '\r';
    *window_++ = '\n';
    if (window_ >= window_full_) flush();
  }

  void write_unchanged(const char* data, size_t n) override {
    if (closed_ || failed_) return;
    while (n > 0) {
      const size_t piece = std::min(n, block_size);
      std::memcpy(window_, data, piece);
      window_ += piece;
      data += piece;
      n -= piece;
      if (window_ >= window_full_) flush();
      if (failed_) return;
    }
  }

  void write_empty_lines(size_t count) override {
    if (closed_ || failed_) return;
    for (; count > 0; --count) {
      *window_++ = '\r';
      *window_++ = '\n';
      if (window_ >= window_full_) [[unlikely]] {
        flush_window();
        if (failed_) return;
      }
    }
  }

  bool close() override {
    if (closed_ && !aside_) return !failed_;
    if (!closed_) {
      flush();
      stop_lending();
      closed_ = true;
    }
    aside_ = false;
    if (file_) {
      // Put in place when complete; otherwise removed.
      if (failed_) {
        file_->abort();
      } else if (!file_->commit()) {
        fail(errno);
      }
    }
    return !failed_;
  }

  void put_aside() override {
    if (closed_ || !file_) return;
    flush();
    stop_lending();
    closed_ = true;
    aside_ = true;
    if (!failed_ && !file_->close_descriptor()) fail(errno);
    fd_ = -1;
    // Nothing more is written: the buffer goes too.
    window_ = window_full_ = nullptr;
    buf_.reset();
  }

  bool failed() const override { return failed_; }
  int error() const override { return error_; }
  std::string replaced_file() const override { return file_ ? file_->target() : std::string(); }

  void convert_to(std::unique_ptr<Cp437Output> converter) {
    flush();
    converter_ = std::move(converter);
  }

  // Everything written out and, if the last line is open, a line end after it.
  void end_line_for_terminal() {
    if (closed_ || failed_) return;
    flush();
    if (failed_ || !line_open_) return;
    line_open_ = false;
    const char crlf[] = "\r\n";
    const char* p = crlf;
    size_t n = 2;
    while (n > 0) {
      const ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return;
      p += w;
      n -= static_cast<size_t>(w);
    }
  }

 protected:
  void window_filled() override { flush(); }

 private:
  // A full block written out, called apart so that the ways that only fill the
  // window stay short.
  [[gnu::noinline]] void flush_window() { flush(); }

  void flush() {
    const char* p = buf_.get();
    size_t n = static_cast<size_t>(window_ - buf_.get());
    if (n > 0 && is_stdout_) {
      pc_internal::before_text_output();
      line_open_ = p[n - 1] != '\n';
    }
    if (n > 0 && converter_) {
      converted_.clear();
      converter_->convert(p, n, &converted_);
      p = converted_.data();
      n = converted_.size();
    }
    while (n > 0 && !failed_) {
      ssize_t w = ::write(fd_, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        fail(w < 0 ? errno : EIO);
        break;
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
    window_ = buf_.get();
  }

  // A closed or failed stream builds no more lines in its buffer: they are dropped
  // the way write_line drops them.
  void stop_lending() { window_max_ = 0; }

  void fail(int err) {
    failed_ = true;
    error_ = err;
    stop_lending();
    if (!is_stdout_) return;
    // Standard output that cannot take the result ends the run. A reader that went
    // away (a closed pipe) needs no message.
    if (err != EPIPE) {
      write_stderr(std::string(pc_program_name()) +
                   ": cannot write: standard output: " + std::strerror(err) + "\n");
    }
    closed_ = true;
    pc_exit(3);
  }

  int fd_;
  bool is_stdout_;
  std::unique_ptr<atomic_io::AtomicFile> file_;  // owns fd_ when set
  std::unique_ptr<char[]> buf_;
  bool closed_ = false;
  bool aside_ = false;  // closed by put_aside(): the file is still to be put in place
  bool failed_ = false;
  int error_ = 0;                           // errno of the failure
  bool line_open_ = false;                  // the last byte written was not a line feed
  std::unique_ptr<Cp437Output> converter_;  // what the text is converted to, if anything
  std::string converted_;
};

}  // namespace

void pc_internal::end_stdout_line() {
  static_cast<TextWriter&>(dos_stdout()).end_line_for_terminal();
}

namespace {

std::unique_ptr<DosTextInput> converting(int fd, const std::string& encoding,
                                         const std::string& shown_name, std::string bytes = {}) {
  std::unique_ptr<TextConverter> converter = TextConverter::create(encoding, shown_name);
  if (!converter) {
    if (fd >= 0) ::close(fd);
    errno = EINVAL;
    return nullptr;
  }
  return std::make_unique<TextReader>(fd, std::move(converter), std::move(bytes));
}

// A reader of the open descriptor fd for text in `encoding`, taking the descriptor over.
std::unique_ptr<DosTextInput> reader_for(int fd, const std::string& encoding,
                                         const std::string& shown_name) {
  if (encoding.empty() || encoding_is_printer_page(encoding)) {
    return std::make_unique<TextReader>(fd);
  }
  if (!encoding_is_auto(encoding)) return converting(fd, encoding, shown_name);
  auto reader = std::make_unique<TextReader>(fd);
  reader->watch(shown_name);
  return reader;
}

}  // namespace

std::unique_ptr<DosTextInput> DosTextInput::open(const char* name, const std::string& encoding,
                                                 const std::string& shown_name) {
  std::string path;
  if (!resolve_name(name, &path)) {
    errno = ENOENT;
    return nullptr;
  }
  int fd = open_host_file(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  const int error = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    errno = error;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return reader_for(fd, encoding, shown_name.empty() ? std::string(name) : shown_name);
}

std::unique_ptr<DosTextInput> DosTextInput::standard_input(const std::string& encoding) {
  const int fd = fcntl(0, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return nullptr;
  return reader_for(fd, encoding, "standard input");
}

std::unique_ptr<DosTextInput> DosTextInput::from_descriptor(int fd, const std::string& encoding,
                                                            const std::string& shown_name) {
  return reader_for(fd, encoding, shown_name);
}

std::unique_ptr<DosTextInput> DosTextInput::from_bytes(std::string bytes) {
  return std::make_unique<TextReader>(std::move(bytes));
}

std::unique_ptr<DosTextInput> DosTextInput::from_bytes(std::string bytes,
                                                       const std::string& encoding,
                                                       const std::string& shown_name) {
  if (encoding_is_printer_page(encoding)) return from_bytes(std::move(bytes));
  std::string chosen = encoding;
  if (encoding_is_auto(encoding)) {
    // Decided as a file is: on the block of the first byte beyond ASCII.
    size_t first = 0;
    while (first < bytes.size() && static_cast<unsigned char>(bytes[first]) < 0x80) ++first;
    if (first == bytes.size()) return from_bytes(std::move(bytes));
    const size_t begin = first / block_size * block_size;
    const EncodingGuess guess =
        guess_encoding(std::string_view(bytes).substr(begin, block_size), begin == 0);
    if (guess.close) report_encoding(close_guess_note(guess, shown_name), ReportWeight::note);
    if (encoding_is_printer_page(guess.encoding)) return from_bytes(std::move(bytes));
    chosen = guess.encoding;
  }
  return converting(-1, chosen, shown_name, std::move(bytes));
}

std::unique_ptr<DosTextOutput> DosTextOutput::create(const char* name, bool beneath_confinement) {
  std::string path;
  if (!resolve_name(name, &path, NameUse::create)) {
    errno = ENOENT;
    return nullptr;
  }
  // A FIFO with no reader cannot take the text: the open fails at once instead of
  // waiting for a reader that may never come.
  auto file = std::make_unique<atomic_io::AtomicFile>();
  if (opens_confined() && beneath_confinement) {
    // The temporary is made, and renamed, in the folder found beneath the confining
    // one, by its descriptor: no link put in the way meanwhile can lead the file out.
    int folder = -1;
    std::string base;
    if (!folder_for_create(path, &folder, &base)) return nullptr;
    const bool opened = file->open_in(folder, base, true);
    const int error = errno;
    ::close(folder);
    if (!opened) {
      errno = error;
      return nullptr;
    }
  } else if (!file->open(path, true)) {
    return nullptr;
  }
  return std::make_unique<TextWriter>(std::move(file));
}

void set_stdout_encoding(const std::string& encoding) {
  std::string target = encoding;
  if (target.empty() && isatty(1)) target = terminal_encoding();
  if (target.empty() || encoding_is_cp437(target)) return;
  if (std::unique_ptr<Cp437Output> converter = Cp437Output::create(target)) {
    static_cast<TextWriter&>(dos_stdout()).convert_to(std::move(converter));
  }
}

DosTextOutput& dos_stdout() {
  static TextWriter out(1, true);
  return out;
}
