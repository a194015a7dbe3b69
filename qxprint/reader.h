// The reader of the printer byte stream: a state machine that splits the bytes into
// printable characters, control codes and commands, each command with exactly the
// parameter and data bytes the command table gives it. Bytes may arrive in pieces of
// any size; a command cut off by the end of the input is reported, not printed (the
// characters of ESC ( ^ are held until the command is complete).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "command_table.h"

namespace qxprint {

struct Command {
  uint8_t code = 0;     // the byte after ESC
  uint8_t sub = 0;      // for ESC ( x: x
  uint64_t offset = 0;  // of the ESC in the input
  uint64_t length = 0;  // bytes of the whole command, ESC included
  // The parameter bytes; for commands with data (graphics, ESC ( x) the fixed part
  // and at most `kept_data` bytes of the data.
  std::vector<uint8_t> params;
};

class ReaderSink {
 public:
  virtual ~ReaderSink() = default;
  virtual void on_print(uint8_t code) = 0;    // a printable byte
  virtual void on_control(uint8_t code) = 0;  // a known control code (not ESC)
  virtual void on_command(const Command& command) = 0;
  // An unknown control code or ESC command, reported once per code.
  virtual void on_unknown(uint64_t offset, const std::string& what) = 0;
  // The input ended inside a command.
  virtual void on_truncated(uint64_t offset, const std::string& what) = 0;
  // Bytes a column of a 24-pin user-defined character takes in the printer's present
  // state: 3, or 2 while superscript, subscript or a 15-cpi font (16 dots high) is on.
  virtual int user_char_column_bytes() const { return 3; }
};

class Reader {
 public:
  static constexpr size_t kept_data = 64;

  // `pins` (9 or 24) chooses the layout of user-defined character data.
  explicit Reader(int pins = 24) : pins_(pins) {}

  void feed(std::span<const uint8_t> bytes, ReaderSink& sink);
  // The end of the input.
  void finish(ReaderSink& sink);

  uint64_t offset() const { return offset_; }

 private:
  enum class State : uint8_t {
    text,
    escape,       // after ESC
    header,       // collecting `need_` parameter bytes
    list,         // parameter bytes up to a NUL
    data,         // skipping (or keeping) `need_` data bytes
    rle_count,    // raster data: a run-length count byte
    rle_literal,  // raster data: `run_` literal bytes
    rle_repeat,   // raster data: the byte repeated
  };

  void byte(uint8_t b, ReaderSink& sink);
  void start_command(const CommandInfo& info, ReaderSink& sink);
  void header_done(ReaderSink& sink);
  void end_command(ReaderSink& sink);
  void start_data(uint64_t count, ReaderSink& sink);
  void report_unknown(uint64_t offset, unsigned key, const std::string& what, ReaderSink& sink);

  int pins_;
  State state_ = State::text;
  uint64_t offset_ = 0;  // of the next byte
  Command command_;
  ParamShape shape_ = ParamShape::fixed;
  std::string name_;
  uint64_t need_ = 0;         // bytes still wanted in `header` or `data`
  int header_stage_ = 0;      // which part of a multi-part header is being read
  uint64_t raster_left_ = 0;  // decoded raster bytes still to come
  unsigned run_ = 0;
  unsigned chars_left_ = 0;       // user-defined characters still to come
  int column_bytes_ = 3;          // of each column of those characters (24 pins)
  bool print_data_ = false;       // ESC ( ^: the data bytes print as characters
  std::vector<uint8_t> printed_;  // ESC ( ^: its characters, printed once it is complete
  std::vector<bool> reported_ = std::vector<bool>(512, false);
};

}  // namespace qxprint
