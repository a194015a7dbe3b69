/*
 * Splits the byte stream one byte at a time in `byte`, which moves through the states: ESC starts
 * a command, `start_command` sets how many header bytes to collect, `header_done` reads the header
 * to choose a NUL-ended list, a count of data bytes or run-length raster data, and `end_command`
 * hands the finished command to the sink. `offset_` is the offset of the byte being handled, since
 * `feed` advances it only after `byte` returns. `finish` reports a command left open at the end
 * and drops any ESC ( ^ characters it held.
 */
#include "reader.h"

#include <cstdio>

namespace qxprint {

namespace {

constexpr uint8_t esc = 0x1B;

std::string hex_byte(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// "ESC z" for a visible letter, "ESC 0x02" otherwise.
std::string esc_name(uint8_t b) {
  if (b > 0x20 && b < 0x7F) return std::string("ESC ") + static_cast<char>(b);
  return "ESC " + hex_byte(b);
}

// Two parameter bytes read low byte first: 0x2C 0x01 gives 300.
uint64_t word(const std::vector<uint8_t>& p, size_t at) { return p[at] + 256u * p[at + 1]; }

}  // namespace

void Reader::feed(std::span<const uint8_t> bytes, ReaderSink& sink) {
  for (uint8_t b : bytes) {
    byte(b, sink);
    ++offset_;
  }
}

void Reader::finish(ReaderSink& sink) {
  if (state_ == State::escape) {
    sink.on_truncated(command_.offset, "ESC");
  } else if (state_ != State::text) {
    // The command's table name up to the first space from its fifth character on, or all of it if
    // there is none.
    std::string what = name_.substr(0, name_.find(' ', 4));
    if (command_.code == '(' && !command_.params.empty()) {
      what = "ESC ( " + std::string(1, static_cast<char>(command_.params[0]));
    }
    sink.on_truncated(command_.offset, what);
  }
  state_ = State::text;
  printed_.clear();
}

// Keys 0-255 are control codes and 256 + b is ESC b, which fits the 512 flags of `reported_`.
void Reader::report_unknown(uint64_t offset, unsigned key, const std::string& what,
                            ReaderSink& sink) {
  if (reported_[key]) return;
  reported_[key] = true;
  sink.on_unknown(offset, what);
}

void Reader::byte(uint8_t b, ReaderSink& sink) {
  switch (state_) {
    case State::text:
      if (b == esc) {
        command_ = Command{};
        command_.offset = offset_;
        state_ = State::escape;
      } else if (b < 0x20 || b == 0x7F) {
        if (is_known_control(b)) {
          sink.on_control(b);
        } else {
          report_unknown(offset_, b, "unknown control code " + hex_byte(b) + ", ignored", sink);
        }
      } else {
        sink.on_print(b);
      }
      return;

    case State::escape: {
      if (auto info = find_esc_command(b)) {
        command_.code = b;
        start_command(*info, sink);
        return;
      }
      report_unknown(command_.offset, 256u + b, "unknown command " + esc_name(b) + ", skipped",
                     sink);
      state_ = State::text;
      // ESC before a control code acts as that code, so that no line end or page end
      // is swallowed; ESC before anything else is dropped with it.
      if (b < 0x20 || b == 0x7F) byte(b, sink);
      return;
    }

    case State::header:
      command_.params.push_back(b);
      if (--need_ == 0) header_done(sink);
      return;

    case State::list:
      // At most 256 bytes are kept, but the list is read on to its NUL, which is kept too while
      // there is room.
      if (command_.params.size() < 256) command_.params.push_back(b);
      if (b == 0) end_command(sink);
      return;

    case State::data:
      if (print_data_) {
        // Every code prints as its character, control codes and DEL included; NUL has
        // no character and is skipped.
        if (b != 0) printed_.push_back(b);
      } else if (shape_ == ParamShape::counted && command_.params.size() < 3 + kept_data) {
        command_.params.push_back(b);
      }
      if (--need_ > 0) return;
      // 24-pin user characters: the first header stays in params 0-2, and the next character's
      // three header bytes follow as params 3-5.
      if (shape_ == ParamShape::user_chars && pins_ != 9 && chars_left_ > 0) {
        command_.params.resize(3);
        need_ = 3;
        state_ = State::header;
        return;
      }
      end_command(sink);
      return;

    case State::rle_count:
      // A count byte below 128 means b + 1 literal bytes; 128 or more means the next byte repeated
      // 257 - b times, so 0xFE gives 3.
      if (b < 128) {
        run_ = b + 1u;
        state_ = State::rle_literal;
      } else {
        run_ = 257u - b;
        state_ = State::rle_repeat;
      }
      return;

    case State::rle_literal:
      --raster_left_;
      // The command ends as soon as the decoded size is reached, even in the middle of a run.
      if (raster_left_ == 0) return end_command(sink);
      if (--run_ == 0) state_ = State::rle_count;
      return;

    case State::rle_repeat:
      raster_left_ -= raster_left_ < run_ ? raster_left_ : run_;
      if (raster_left_ == 0) return end_command(sink);
      state_ = State::rle_count;
      return;
  }
}

void Reader::start_command(const CommandInfo& info, ReaderSink& sink) {
  shape_ = info.shape;
  name_ = info.name;
  header_stage_ = 0;
  print_data_ = false;
  printed_.clear();
  switch (info.shape) {
    case ParamShape::fixed:
      need_ = info.count;
      break;
    case ParamShape::page_length:
    case ParamShape::one_then_list:
      need_ = 1;
      break;
    case ParamShape::nul_list:
      state_ = State::list;
      return;
    case ParamShape::column_data:
      need_ = 2;
      break;
    case ParamShape::bit_image:
    case ParamShape::nine_dot:
    case ParamShape::user_chars:
    case ParamShape::counted:
      need_ = 3;
      break;
    case ParamShape::raster:
      need_ = 6;
      break;
  }
  // A fixed command with no parameters, such as one taking no bytes at all, ends on the byte after
  // ESC.
  if (need_ == 0) return end_command(sink);
  state_ = State::header;
}

void Reader::start_data(uint64_t count, ReaderSink& sink) {
  // The data state decrements `need_` before testing it, so a count of zero must never enter it.
  if (count == 0) {
    if (shape_ == ParamShape::user_chars && pins_ != 9 && chars_left_ > 0) {
      command_.params.resize(3);
      need_ = 3;
      state_ = State::header;
      return;
    }
    return end_command(sink);
  }
  need_ = count;
  state_ = State::data;
}

void Reader::header_done(ReaderSink& sink) {
  const std::vector<uint8_t>& p = command_.params;
  switch (shape_) {
    case ParamShape::fixed:
      return end_command(sink);
    case ParamShape::page_length:
      // A first byte of 0 means one more byte follows, the NUL-then-inches form.
      if (header_stage_ == 0 && p[0] == 0) {
        header_stage_ = 1;
        need_ = 1;
        return;
      }
      return end_command(sink);
    case ParamShape::one_then_list:
      state_ = State::list;
      return;
    case ParamShape::nul_list:
      return end_command(sink);
    case ParamShape::column_data:
      return start_data(word(p, 0), sink);
    case ParamShape::bit_image: {
      // Bytes per column from the density byte: below 32 one, below 64 three, otherwise six;
      // density 39 with 100 columns gives 300 bytes.
      const uint64_t per_column = p[0] < 32 ? 1 : p[0] < 64 ? 3 : 6;
      return start_data(word(p, 1) * per_column, sink);
    }
    case ParamShape::nine_dot:
      return start_data(2 * word(p, 1), sink);
    case ParamShape::raster: {
      // Decoded bytes: p[3] times the width in dots rounded up to whole bytes, so 24 and 100 dots
      // give 24 * 13 = 312.
      raster_left_ = p[3] * ((word(p, 4) + 7) / 8);
      if (p[0] != 1 || raster_left_ == 0) return start_data(raster_left_, sink);
      state_ = State::rle_count;
      return;
    }
    case ParamShape::user_chars:
      if (header_stage_ == 0) {
        header_stage_ = 1;
        // A last code below the first defines no characters, and no data is read.
        if (p[2] < p[1]) return end_command(sink);
        chars_left_ = p[2] - p[1] + 1u;
        // 9-pin: an attribute byte and 11 columns per character.
        if (pins_ == 9) return start_data(12ull * chars_left_, sink);
        // Asked once per command, so every character of it uses the column size in force at its
        // header.
        column_bytes_ = sink.user_char_column_bytes();
        need_ = 3;
        return;
      }
      // 24-pin: left space, width, right space, then 3 (or 2) bytes per column.
      --chars_left_;
      // p[4] is the width in the current character's header, in columns.
      return start_data(static_cast<uint64_t>(column_bytes_) * p[4], sink);
    case ParamShape::counted:
      command_.sub = p[0];
      print_data_ = p[0] == '^';
      return start_data(word(p, 1), sink);
  }
}

void Reader::end_command(ReaderSink& sink) {
  command_.length = offset_ + 1 - command_.offset;
  state_ = State::text;
  // The held ESC ( ^ characters reach the sink before the command itself.
  for (uint8_t code : printed_) sink.on_print(code);
  printed_.clear();
  sink.on_command(command_);
}

}  // namespace qxprint
