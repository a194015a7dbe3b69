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
  // Opens a file for reading as text; nullptr when it cannot be opened (a directory
  // cannot).
  static std::unique_ptr<DosTextInput> open(const char* name);
  // A stream over bytes held in memory (tests, fuzzing).
  static std::unique_ptr<DosTextInput> from_bytes(std::string bytes);

  // Reads at most size - 1 characters into buf, stopping after the first line feed,
  // and stores a NUL after them. Returns the number of characters stored (a NUL byte
  // read from the file counts as one), or -1 at the end of the file with nothing read.
  virtual int read_line(char* buf, int size) = 0;
  // Reads the same line as read_line(buf, size) would and gives its characters without
  // the line feed (NUL bytes included): `line` views them until the next read or the
  // stream's end. False at the end of the file. Most lines are viewed where they lie in
  // the stream's block, without a copy. The view_padding bytes after a view can be
  // read too (what they hold is no part of the line), so that a line can be looked at
  // in whole blocks.
  virtual bool read_line_view(std::string_view* line, int size) = 0;
  static constexpr size_t view_padding = 64;
  // True when a read failed (as opposed to reaching the end).
  virtual bool failed() const = 0;
};

class DosTextOutput {
 public:
  virtual ~DosTextOutput() = default;
  // Creates (or empties) a file for writing as text; nullptr when it cannot be.
  static std::unique_ptr<DosTextOutput> create(const char* name);

  virtual void write(const char* data, size_t n) = 0;  // every LF goes out as CR LF
  // Data that holds no line feed, and then a line end: what write(data, n) and
  // write("\n", 1) would write, without looking for line feeds in the data.
  virtual void write_line(const char* data, size_t n) {
    write(data, n);
    write("\n", 1);
  }
  // Room for a line of at most `max` bytes holding no line feed, to be built in
  // place; commit_line(n) then writes its first n bytes and a line end, as
  // write_line would. Nothing else may be written in between.
  virtual char* line_room(size_t max) {
    if (room_.size() < max) room_.resize(max);
    return room_.data();
  }
  virtual void commit_line(size_t n) { write_line(room_.data(), n); }
  void put(char c) { write(&c, 1); }
  void write(const std::string& s) { write(s.data(), s.size()); }
  // Flushes and closes; false when anything written was lost.
  virtual bool close() = 0;
  virtual bool failed() const = 0;

 private:
  std::string room_;
};

// Standard output as a DOS text stream. A failed write ends the program: a broken pipe
// quietly, anything else with a message on standard error; the exit status is 3.
DosTextOutput& dos_stdout();
