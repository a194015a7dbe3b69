// DOS text streams on the host: every CR dropped and Ctrl-Z ending the file on input,
// every line feed written as CR LF on output. Names go through the name resolver.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class DosTextInput {
 public:
  virtual ~DosTextInput() = default;
  // Opens a file for reading as text; nullptr, with errno telling why, when it cannot
  // be opened (a directory cannot).
  //
  // `encoding` is what the file is written in (see pc/encoding.h): "cp437" reads its
  // bytes as they are; "auto" decides by the bytes (a regular file is read as it
  // stands while its blocks hold only ASCII, and the rest of it is looked at once a
  // block holds more; anything else is read whole into memory or a temporary file
  // first); any other name converts the text to code page 437 a line at a time, before
  // the DOS text rules and the read limit see it. Reports about the conversion name
  // the file `shown_name` (default: `name`).
  static std::unique_ptr<DosTextInput> open(const char* name, const std::string& encoding = "cp437",
                                            const std::string& shown_name = {});
  // Standard input as a text stream (the input name "-"); it reads a copy of the
  // descriptor, so descriptor 0 stays open when the stream is closed. Reports name it
  // "standard input".
  static std::unique_ptr<DosTextInput> standard_input(const std::string& encoding = "cp437");
  // A stream over an open descriptor, which it takes over, read as open() reads a file.
  static std::unique_ptr<DosTextInput> from_descriptor(int fd, const std::string& encoding,
                                                       const std::string& shown_name);
  // A stream over bytes held in memory (tests, fuzzing).
  static std::unique_ptr<DosTextInput> from_bytes(std::string bytes);
  static std::unique_ptr<DosTextInput> from_bytes(std::string bytes, const std::string& encoding,
                                                  const std::string& shown_name);

  // Reads at most size - 1 characters into buf, stopping after the first line feed,
  // and stores a NUL after them. Returns the number of characters stored (a NUL byte
  // read from the file counts as one), or -1 at the end of the file with nothing read.
  virtual int read_line(char* buf, int size) = 0;
  // Reads the same line as read_line(buf, size) would and gives its characters without
  // the line feed (NUL bytes included): `line` views them until the next read or the
  // stream's end. False at the end of the file. Most lines are viewed where they lie in
  // the stream's block, without a copy. The view_padding bytes after a view can be
  // read too (what they hold is no part of the line): a reader that looks at a line
  // sixteen bytes at a time, as the formatter does with every text line, needs no
  // check for the line's end in each block.
  virtual bool read_line_view(std::string_view* line, int size) = 0;
  // The line last read by read_line_view stopped at the size limit before a line feed:
  // the next read goes on with the same line of the file.
  virtual bool line_cut() const { return false; }
  static constexpr size_t view_padding = 64;
  // True when the text is converted into the printer's code page as it is read (an
  // encoding other than the printer's, or auto that decided so).
  virtual bool converts() const { return false; }
  // True when a read failed (as opposed to reaching the end).
  virtual bool failed() const = 0;
  // True when the stream reads a device (a terminal, /dev/zero) rather than a file or
  // a pipe: its text may never end.
  virtual bool is_device() const { return false; }
};

class DosTextOutput {
 public:
  virtual ~DosTextOutput() = default;
  // Creates a file for writing as text; nullptr, with errno telling why, when it cannot
  // be. A regular file is written under a temporary name in its folder and takes the
  // name (replacing a file of that name) only when close() succeeds; a stream
  // destroyed before that, or a signal, leaves no trace of it. A device or a FIFO is
  // written in place.
  // While opens are confined (--safer) the file is made beneath the confining folder,
  // unless `beneath_confinement` is false: a name the user's own command line placed
  // elsewhere (the output folder of --outdir).
  static std::unique_ptr<DosTextOutput> create(const char* name, bool beneath_confinement = true);

  virtual void write(const char* data, size_t n) = 0;  // every LF goes out as CR LF
  // Data that holds no line feed, and then a line end: what write(data, n) and
  // write("\n", 1) would write, without looking for line feeds in the data.
  virtual void write_line(const char* data, size_t n) {
    write(data, n);
    write("\n", 1);
  }
  // Room for a line of at most `max` bytes holding no line feed, to be built in
  // place; commit_line(n) then writes its first n bytes and a line end, as
  // write_line would. Nothing else may be written in between. A writer that builds a
  // line piece by piece (the formatter marks and expands a text line straight into
  // its output) saves a copy of every line this way: the room is the free part of the
  // stream's buffer when the line fits there.
  char* line_room(size_t max) {
    in_window_ = max <= window_max_;
    if (in_window_) return window_;
    if (room_.size() < max) room_.resize(max);
    return room_.data();
  }
  void commit_line(size_t n) {
    if (!in_window_) {
      write_line(room_.data(), n);
      return;
    }
    char* end = window_ + n;
    end[0] = '\r';
    end[1] = '\n';
    window_ = end + 2;
    if (window_ >= window_full_) window_filled();
  }
  // `count` empty lines: each a line end.
  virtual void write_empty_lines(size_t count) {
    for (; count > 0; --count) write("\n", 1);
  }
  // Bytes written as they are: a line feed stays a line feed (text that is no DOS
  // text, such as a page in UTF-8 for the host).
  virtual void write_unchanged(const char* data, size_t n) = 0;
  void put(char c) { write(&c, 1); }
  void write(const std::string& s) { write(s.data(), s.size()); }
  // For a file made by create() under a temporary name: the file it replaces when
  // closed (absolute, symbolic links followed). Empty for a file written in place and
  // for standard output.
  virtual std::string replaced_file() const { return {}; }
  // For a file made by create(): writes out what it holds and gives up its descriptor,
  // keeping the file to be put in place by close(). A stream that takes no more text
  // (a contents file replaced by another) then holds no descriptor until the end.
  virtual void put_aside() {}
  // Flushes and closes; false when anything written was lost.
  virtual bool close() = 0;
  virtual bool failed() const = 0;
  // The errno of the failure, once failed().
  virtual int error() const = 0;

 protected:
  // A stream that writes through a buffer may lend its free part to lines built in
  // place: lines of up to window_max_ bytes (0: none) and their line end are built at
  // window_, which moves on past them; once it reaches window_full_, window_filled()
  // is called.
  char* window_ = nullptr;
  char* window_full_ = nullptr;
  size_t window_max_ = 0;
  virtual void window_filled() {}

 private:
  bool in_window_ = false;
  std::string room_;  // where a line is built otherwise
};

// Standard output as a DOS text stream. A failed write ends the program: a broken pipe
// quietly, anything else with a message on standard error; the exit status is 3.
DosTextOutput& dos_stdout();

// What standard output's code page 437 text is converted to (see pc/encoding.h):
// "cp437" keeps its bytes; empty, the default, converts it to the terminal's own
// character set (the locale's) when standard output is a terminal and keeps the bytes
// in files and pipes; any other name converts it to that encoding anywhere. Call
// before anything is written.
void set_stdout_encoding(const std::string& encoding);
