// The reader: every command takes exactly its parameter and data bytes, whatever they
// hold, and a command cut off by the end of the input prints nothing.
#include "reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "printer_model.h"

namespace qxprint {
namespace {

// Records what the reader finds, one line per event.
class Recorder : public ReaderSink {
 public:
  void on_print(uint8_t code) override { events.push_back("print " + std::string(1, char(code))); }
  void on_control(uint8_t code) override { events.push_back("control " + std::to_string(code)); }
  void on_command(const Command& c) override {
    std::string e = "command " + std::string(1, char(c.code));
    if (c.code == '(') e += std::string(1, char(c.sub));
    events.push_back(e + " at " + std::to_string(c.offset) + " length " + std::to_string(c.length));
    params.push_back(c.params);
  }
  void on_unknown(uint64_t offset, const std::string& what) override {
    events.push_back("unknown at " + std::to_string(offset) + ": " + what);
  }
  void on_truncated(uint64_t offset, const std::string& what) override {
    events.push_back("truncated at " + std::to_string(offset) + ": " + what);
  }
  int user_char_column_bytes() const override { return column_bytes; }
  std::vector<std::string> events;
  std::vector<std::vector<uint8_t>> params;
  int column_bytes = 3;
};

std::vector<std::string> read_all(const std::string& bytes, int pins = 24, int column_bytes = 3) {
  Reader reader(pins);
  Recorder r;
  r.column_bytes = column_bytes;
  reader.feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, r);
  reader.finish(r);
  return r.events;
}

std::string esc(std::string rest) { return "\x1b" + rest; }
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// Every fixed-length command, its parameters all bytes that would otherwise act (CR,
// ESC, LF), is one command and the letter after it prints.
TEST(StreamReader, EveryFixedCommandTakesItsParameters) {
  for (const CommandInfo* c = esc_commands_begin(); c != esc_commands_end(); ++c) {
    if (c->shape != ParamShape::fixed) continue;
    std::string params;
    for (int i = 0; i < c->count; ++i) params += "\r\x1b\n"[i % 3];
    const std::string input = esc(std::string(1, char(c->code)) + params) + "Z";
    const std::vector<std::string> want = {
        "command " + std::string(1, char(c->code)) + " at 0 length " + std::to_string(2 + c->count),
        "print Z"};
    EXPECT_EQ(read_all(input), want) << c->name;
  }
}

struct Variable {
  const char* name;
  std::string command;  // the whole command; "Z" follows it
  int pins;
  std::string event;  // the command's event; "" when the data prints (ESC ( ^)
};

// Commands whose length a parameter sets, with data holding control codes.
const std::vector<Variable>& variable_commands() {
  static const std::vector<Variable> cases = {
      {"ESC C n", esc("C\x0c"), 24, "command C at 0 length 3"},
      {"ESC C NUL n", esc(bytes({'C', 0, 12})), 24, "command C at 0 length 4"},
      {"ESC D list", esc(bytes({'D', 8, 16, 27, 0})), 24, "command D at 0 length 6"},
      {"ESC B clear", esc(bytes({'B', 0})), 24, "command B at 0 length 3"},
      {"ESC b channel list", esc(bytes({'b', 0, 5, 10, 0})), 24, "command b at 0 length 6"},
      {"ESC K", esc(bytes({'K', 3, 0, 27, 13, 10})), 24, "command K at 0 length 7"},
      {"ESC L 256 columns", esc(bytes({'L', 0, 1})) + std::string(256, '\r'), 24,
       "command L at 0 length 260"},
      {"ESC Y", esc(bytes({'Y', 1, 0, 12})), 24, "command Y at 0 length 5"},
      {"ESC Z", esc(bytes({'Z', 2, 0, 12, 12})), 24, "command Z at 0 length 6"},
      {"ESC * 8-dot", esc(bytes({'*', 1, 2, 0, 27, 27})), 24, "command * at 0 length 7"},
      {"ESC * 24-dot", esc(bytes({'*', 39, 2, 0})) + std::string(6, '\f'), 24,
       "command * at 0 length 11"},
      {"ESC * 48-dot", esc(bytes({'*', 72, 1, 0})) + std::string(6, '\n'), 24,
       "command * at 0 length 11"},
      {"ESC ^ 9-dot", esc(bytes({'^', 0, 2, 0, 1, 2, 3, 4})), 9, "command ^ at 0 length 9"},
      {"ESC . raw", esc(bytes({'.', 0, 10, 10, 8, 16, 0})) + std::string(16, '\r'), 24,
       "command . at 0 length 24"},
      {"ESC . run-length", esc(bytes({'.', 1, 10, 10, 1, 32, 0, 1, 27, 13, 0xFF, 10})), 24,
       "command . at 0 length 13"},
      {"ESC & 24-pin",
       esc(bytes({'&', 0, 'A', 'B', 0, 1, 0, 27, 27, 27, 0, 2, 0})) + std::string(6, '\r'), 24,
       "command & at 0 length 20"},
      {"ESC & 9-pin", esc(bytes({'&', 0, 'A', 'A'})) + std::string(12, '\r'), 9,
       "command & at 0 length 17"},
      {"ESC & none", esc(bytes({'&', 0, 'B', 'A'})), 24, "command & at 0 length 5"},
      {"ESC ( U", esc(bytes({'(', 'U', 1, 0, 10})), 24, "command (U at 0 length 6"},
      {"ESC ( c inkjet form", esc(bytes({'(', 'c', 8, 0, 1, 2, 3, 4, 5, 6, 7, 8})), 24,
       "command (c at 0 length 13"},
      {"ESC ( unknown", esc(bytes({'(', 'z', 2, 0, 27, 13})), 24, "command (z at 0 length 7"},
      {"ESC : copy", esc(bytes({':', 0, 1, 0})), 24, "command : at 0 length 5"},
  };
  return cases;
}

TEST(StreamReader, VariableCommandsTakeTheirData) {
  for (const Variable& v : variable_commands()) {
    EXPECT_EQ(read_all(v.command + "Z", v.pins), (std::vector<std::string>{v.event, "print Z"}))
        << v.name;
  }
}

// Cut anywhere inside, a command is reported as cut off and nothing of it prints.
TEST(StreamReader, CommandsCutOffAtTheEndPrintNothing) {
  for (const Variable& v : variable_commands()) {
    for (size_t cut = 1; cut < v.command.size(); ++cut) {
      const std::vector<std::string> events = read_all(v.command.substr(0, cut), v.pins);
      ASSERT_EQ(events.size(), 1u) << v.name << " cut at " << cut;
      EXPECT_TRUE(events[0].starts_with("truncated at 0: ")) << v.name << ": " << events[0];
    }
  }
  EXPECT_EQ(read_all("ab\x1b"),
            (std::vector<std::string>{"print a", "print b", "truncated at 2: ESC"}));
  EXPECT_EQ(read_all(esc("K\x05")).back(), "truncated at 0: ESC K");
}

TEST(StreamReader, TheDataOfEscParenCaretPrints) {
  // Every code but NUL, control codes and DEL included, once the command is complete.
  EXPECT_EQ(read_all(esc(bytes({'(', '^', 5, 0, 'h', 1, 0, 'i', 0x7F}))),
            (std::vector<std::string>{"print h", "print \x01", "print i", "print \x7F",
                                      "command (^ at 0 length 10"}));
  EXPECT_EQ(read_all(esc(bytes({'(', '^', 3, 0, 'h', 'i'}))),
            (std::vector<std::string>{"truncated at 0: ESC ( ^"}));
}

// The printer tells the reader how many bytes a column of a 24-pin user-defined
// character takes (2 in superscript, subscript and at 15 cpi); 9 pins keep their layout.
TEST(StreamReader, UserCharacterColumnsAsThePrinterSays) {
  const std::string two = esc(bytes({'&', 0, 'A', 'B', 0, 1, 0, 27, 13, 0, 2, 0, 10, 10, 10, 10}));
  EXPECT_EQ(read_all(two + "Z", 24, 2),
            (std::vector<std::string>{"command & at 0 length 17", "print Z"}));
  EXPECT_EQ(read_all(esc(bytes({'&', 0, 'A', 'A'})) + std::string(12, '\r') + "Z", 9, 2),
            (std::vector<std::string>{"command & at 0 length 17", "print Z"}));
}

TEST(StreamReader, ControlCodesAndUnknownCodes) {
  EXPECT_EQ(read_all(bytes({'a', 13, 10, 12, 8, 9, 0, 0x7F, 0x80, 0xFF})),
            (std::vector<std::string>{"print a", "control 13", "control 10", "control 12",
                                      "control 8", "control 9", "control 0", "control 127",
                                      "print \x80", "print \xFF"}));
  // Each unknown code is reported once, at its first offset; ESC before a control code
  // acts as that code.
  EXPECT_EQ(
      read_all(esc("z") + "a" + esc("z") + bytes({1, 1}) + esc("\r")),
      (std::vector<std::string>{"unknown at 0: unknown command ESC z, skipped", "print a",
                                "unknown at 5: unknown control code 0x01, ignored",
                                "unknown at 7: unknown command ESC 0x0D, skipped", "control 13"}));
}

// Bytes arriving one at a time are read as the whole at once.
TEST(StreamReader, PiecesReadAsTheWhole) {
  for (const Variable& v : variable_commands()) {
    const std::string input = "a" + v.command + "Z" + v.command;
    Reader reader(v.pins);
    Recorder pieces;
    for (char c : input) reader.feed({reinterpret_cast<const uint8_t*>(&c), 1}, pieces);
    reader.finish(pieces);
    std::vector<std::string> whole = read_all(input, v.pins);
    EXPECT_EQ(pieces.events, whole) << v.name;
  }
}

TEST(StreamReader, ListsAreKeptInTheParameters) {
  Reader reader;
  Recorder r;
  const std::string input = esc(bytes({'D', 8, 16, 0})) + esc(bytes({'(', 't', 3, 0, 1, 2, 0}));
  reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, r);
  ASSERT_EQ(r.params.size(), 2u);
  EXPECT_EQ(r.params[0], (std::vector<uint8_t>{8, 16, 0}));
  EXPECT_EQ(r.params[1], (std::vector<uint8_t>{'t', 3, 0, 1, 2, 0}));
}

// The command language as its reference table gives it, typed from that table: every
// ESC command with the bytes that choose its form (the letter, and the parameters that
// set a length), then `free` bytes of any value (of the kind given), then `tail`.
enum class Free { any, nonzero, ascending };

struct Form {
  const char* name;
  int pins;
  std::string head;
  int free;
  Free kind = Free::any;
  std::string tail = {};
  int free_narrow = -1;  // free bytes in superscript, subscript or at 15 cpi, when other
  bool prints = false;   // the free bytes print as characters
};

const std::vector<Form>& language() {
  static const std::vector<Form> forms = {
      {"ESC @", 24, "@", 0},
      {"ESC E", 24, "E", 0},
      {"ESC F", 24, "F", 0},
      {"ESC G", 24, "G", 0},
      {"ESC H", 24, "H", 0},
      {"ESC 4", 24, "4", 0},
      {"ESC 5", 24, "5", 0},
      {"ESC -", 24, "-", 1},
      {"ESC W", 24, "W", 1},
      {"ESC w", 24, "w", 1},
      {"ESC S", 24, "S", 1},
      {"ESC T", 24, "T", 0},
      {"ESC !", 24, "!", 1},
      {"ESC 0", 24, "0", 0},
      {"ESC 1", 9, "1", 0},
      {"ESC 2", 24, "2", 0},
      {"ESC 3", 24, "3", 1},
      {"ESC A", 24, "A", 1},
      {"ESC +", 24, "+", 1},
      {"ESC J", 24, "J", 1},
      {"ESC j", 9, "j", 1},
      {"ESC C n", 24, "C", 1, Free::nonzero},
      {"ESC C NUL n", 24, bytes({'C', 0}), 1},
      {"ESC N", 24, "N", 1},
      {"ESC O", 24, "O", 0},
      {"ESC Q", 24, "Q", 1},
      {"ESC l", 24, "l", 1},
      {"ESC D", 24, "D", 3, Free::ascending, bytes({0})},
      {"ESC D NUL", 24, "D", 0, Free::any, bytes({0})},
      {"ESC B", 24, "B", 3, Free::ascending, bytes({0})},
      {"ESC b", 24, bytes({'b', 2}), 3, Free::ascending, bytes({0})},
      {"ESC b NUL", 24, "b", 1, Free::any, bytes({0})},
      {"ESC /", 24, "/", 1},
      {"ESC e", 9, "e", 2},
      {"ESC f", 9, "f", 2},
      {"ESC $", 24, "$", 2},
      {"ESC \\", 24, "\\", 2},
      {"ESC P", 24, "P", 0},
      {"ESC M", 24, "M", 0},
      {"ESC g", 24, "g", 0},
      {"ESC p", 24, "p", 1},
      {"ESC x", 24, "x", 1},
      {"ESC k", 24, "k", 1},
      {"ESC SP", 24, " ", 1},
      {"ESC c", 24, "c", 2},
      {"ESC X", 24, "X", 3},
      {"ESC SO", 24, "\x0e", 0},
      {"ESC SI", 24, "\x0f", 0},
      {"ESC q", 24, "q", 1},
      {"ESC r", 24, "r", 1},
      {"ESC a", 24, "a", 1},
      {"ESC t", 24, "t", 1},
      {"ESC R", 24, "R", 1},
      {"ESC %", 24, "%", 1},
      {"ESC & 24 pins", 24, bytes({'&', 0, 'A', 'A', 0, 2, 0}), 6, Free::any, {}, 4},
      {"ESC & 24 pins, none", 24, bytes({'&', 0, 'B', 'A'}), 0},
      {"ESC & 9 pins", 9, bytes({'&', 0, 'A', 'A'}), 12},
      {"ESC & 9 pins, two", 9, bytes({'&', 0, 'A', 'B'}), 24},
      {"ESC :", 24, ":", 3},
      {"ESC 6", 24, "6", 0},
      {"ESC 7", 24, "7", 0},
      {"ESC I", 9, "I", 1},
      {"ESC m", 9, "m", 1},
      {"ESC #", 24, "#", 0},
      {"ESC =", 24, "=", 0},
      {"ESC >", 24, ">", 0},
      {"ESC U", 24, "U", 1},
      {"ESC <", 24, "<", 0},
      {"ESC s", 24, "s", 1},
      {"ESC 8", 9, "8", 0},
      {"ESC 9", 9, "9", 0},
      {"ESC EM", 24, "\x19", 1},
      {"ESC i", 9, "i", 1},
      {"ESC K", 24, bytes({'K', 3, 0}), 3},
      {"ESC L", 24, bytes({'L', 2, 0}), 2},
      {"ESC Y", 24, bytes({'Y', 1, 0}), 1},
      {"ESC Z", 24, bytes({'Z', 4, 0}), 4},
      // Every density of the bit-image table, two columns each: 1 byte a column for the
      // 8-dot modes, 3 for the 24-dot ones, 6 for the 48-dot ones.
      {"ESC * 0", 24, bytes({'*', 0, 2, 0}), 2},
      {"ESC * 1", 24, bytes({'*', 1, 2, 0}), 2},
      {"ESC * 2", 24, bytes({'*', 2, 2, 0}), 2},
      {"ESC * 3", 24, bytes({'*', 3, 2, 0}), 2},
      {"ESC * 4", 24, bytes({'*', 4, 2, 0}), 2},
      {"ESC * 5", 9, bytes({'*', 5, 2, 0}), 2},
      {"ESC * 6", 24, bytes({'*', 6, 2, 0}), 2},
      {"ESC * 7", 9, bytes({'*', 7, 2, 0}), 2},
      {"ESC * 32", 24, bytes({'*', 32, 2, 0}), 6},
      {"ESC * 33", 24, bytes({'*', 33, 2, 0}), 6},
      {"ESC * 38", 24, bytes({'*', 38, 2, 0}), 6},
      {"ESC * 39", 24, bytes({'*', 39, 2, 0}), 6},
      {"ESC * 40", 24, bytes({'*', 40, 2, 0}), 6},
      {"ESC * 64", 24, bytes({'*', 64, 2, 0}), 12},
      {"ESC * 65", 24, bytes({'*', 65, 2, 0}), 12},
      {"ESC * 70", 24, bytes({'*', 70, 2, 0}), 12},
      {"ESC * 71", 24, bytes({'*', 71, 2, 0}), 12},
      {"ESC * 72", 24, bytes({'*', 72, 2, 0}), 12},
      {"ESC * 73", 24, bytes({'*', 73, 2, 0}), 12},
      {"ESC * 256 columns", 24, bytes({'*', 32, 0, 1}), 768},
      {"ESC ^ 9-dot", 9, bytes({'^', 1, 2, 0}), 4},
      {"ESC ?", 24, "?", 2},
      {"ESC . raw", 24, bytes({'.', 0, 10, 10, 1, 16, 0}), 2},
      {"ESC . raw 8 rows", 24, bytes({'.', 0, 5, 5, 8, 9, 0}), 16},
      // Rows whose dots are no multiple of 8 take a whole byte for the last few dots.
      {"ESC . raw 1 dot", 24, bytes({'.', 0, 10, 10, 1, 1, 0}), 1},
      {"ESC . raw 10 dots", 24, bytes({'.', 0, 10, 10, 1, 10, 0}), 2},
      {"ESC . raw 17 dots, 3 rows", 24, bytes({'.', 0, 10, 10, 3, 17, 0}), 9},
      {"ESC . raw 263 dots", 24, bytes({'.', 0, 10, 10, 1, 7, 1}), 33},
      // Compressed: a count byte of 257 - n repeats the next byte n times; one of n - 1
      // is followed by n bytes as they are. 10 dots, 3 rows: 6 bytes, made of a run of 4
      // and 2 literal bytes.
      {"ESC . run-length 10 dots, 3 rows", 24, bytes({'.', 1, 10, 10, 3, 10, 0, 0xFD, 0xAA, 1}), 2},
      {"ESC . run-length 12 dots literal", 24, bytes({'.', 1, 10, 10, 1, 12, 0, 1}), 2},
      {"ESC . run-length 5 dots, 3 rows repeated", 24, bytes({'.', 1, 10, 10, 3, 5, 0, 0xFE}), 1},
      {"ESC . run-length repeat", 24, bytes({'.', 1, 10, 10, 1, 16, 0, 0xFF}), 1},
      {"ESC . run-length literal", 24, bytes({'.', 1, 10, 10, 1, 16, 0, 1}), 2},
      {"ESC ( U", 24, bytes({'(', 'U', 1, 0}), 1},
      {"ESC ( U inkjet", 24, bytes({'(', 'U', 5, 0}), 5},
      {"ESC ( C", 24, bytes({'(', 'C', 2, 0}), 2},
      {"ESC ( C inkjet", 24, bytes({'(', 'C', 4, 0}), 4},
      {"ESC ( c", 24, bytes({'(', 'c', 4, 0}), 4},
      {"ESC ( c inkjet", 24, bytes({'(', 'c', 8, 0}), 8},
      {"ESC ( V", 24, bytes({'(', 'V', 2, 0}), 2},
      {"ESC ( v", 24, bytes({'(', 'v', 2, 0}), 2},
      {"ESC ( t", 24, bytes({'(', 't', 3, 0}), 3},
      {"ESC ( -", 24, bytes({'(', '-', 3, 0}), 3},
      {"ESC ( ^", 24, bytes({'(', '^', 3, 0}), 3, Free::nonzero, {}, -1, true},
      {"ESC ( G", 24, bytes({'(', 'G', 1, 0}), 1},
      {"ESC ( i", 24, bytes({'(', 'i', 1, 0}), 1},
      {"ESC ( B", 24, bytes({'(', 'B', 8, 0}), 8},
      {"ESC ( $", 24, bytes({'(', '$', 4, 0}), 4},
      {"ESC ( D", 24, bytes({'(', 'D', 4, 0}), 4},
      {"ESC ( e", 24, bytes({'(', 'e', 2, 0}), 2},
      {"ESC ( K", 24, bytes({'(', 'K', 2, 0}), 2},
      {"ESC ( r", 24, bytes({'(', 'r', 2, 0}), 2},
      {"ESC ( s", 24, bytes({'(', 's', 1, 0}), 1},
      {"ESC ( S", 24, bytes({'(', 'S', 8, 0}), 8},
      {"ESC ( R", 24, bytes({'(', 'R', 8, 0}), 8},
      {"ESC ( unknown", 24, bytes({'(', 'z', 2, 0}), 2},
  };
  return forms;
}

// The command, ESC included, with its free bytes from `next` (called once per byte).
template <typename Next>
std::string command_of(const Form& f, bool narrow, Next next) {
  std::string c = esc(f.head);
  const int free = narrow && f.free_narrow >= 0 ? f.free_narrow : f.free;
  int last = 0;
  for (int i = 0; i < free; ++i) {
    int b = next();
    if (f.kind == Free::nonzero && b == 0) b = 1;
    if (f.kind == Free::ascending) b = last = last + 1 + b % (250 / free);
    c += static_cast<char>(b);
  }
  return c + f.tail;
}

std::string event_of(const Form& f, size_t at, size_t length) {
  std::string e = "command " + f.head.substr(0, 1);
  if (f.head[0] == '(') e += f.head.substr(1, 1);
  return e + " at " + std::to_string(at) + " length " + std::to_string(length);
}

// Each command takes its count of bytes, even bytes that would act (CR, ESC, LF), and
// the letter after it prints.
TEST(StreamReader, EveryCommandOfTheLanguageTakesItsCount) {
  for (const Form& f : language()) {
    for (const bool narrow : {false, true}) {
      int i = 0;
      const std::string c =
          command_of(f, narrow, [&] { return f.kind == Free::nonzero ? "\r\x1b\n"[i++ % 3] : 13; });
      std::vector<std::string> want;
      if (f.prints) {
        for (size_t at = f.head.size() + 1; at < c.size(); ++at) {
          want.push_back("print " + c.substr(at, 1));
        }
      }
      want.push_back(event_of(f, 0, c.size()));
      want.push_back("print Z");
      EXPECT_EQ(read_all(c + "Z", f.pins, narrow ? 2 : 3), want) << f.name;
    }
  }
}

// What the printer model sees, kept in order, and passed on to it.
class Watched : public PrinterModel {
 public:
  using PrinterModel::PrinterModel;
  void on_print(uint8_t code) override {
    events.push_back("print " + std::string(1, char(code)));
    PrinterModel::on_print(code);
  }
  void on_control(uint8_t code) override {
    if (!in_command_) events.push_back("control");  // not ESC SO acting as SO
    PrinterModel::on_control(code);
  }
  void on_command(const Command& c) override {
    events.push_back("command at " + std::to_string(c.offset) + " length " +
                     std::to_string(c.length));
    in_command_ = true;
    PrinterModel::on_command(c);
    in_command_ = false;
  }
  void on_unknown(uint64_t offset, const std::string& what) override {
    events.push_back("unknown at " + std::to_string(offset) + ": " + what);
  }
  void on_truncated(uint64_t offset, const std::string&) override {
    events.push_back("truncated at " + std::to_string(offset));
  }
  std::vector<std::string> events;

 private:
  bool in_command_ = false;
};

class Pages : public PageSink {
 public:
  void page(const Page& p) override {
    for (const Glyph& g : p.glyphs) codes += static_cast<char>(g.code);
  }
  std::string codes;
};

// Streams made from the table: every command with random parameters (the same on every
// run), between text at every pitch, whole and cut off at every byte. A cut-off command
// is reported at its ESC and nothing of it acts; after a whole command the text prints.
TEST(StreamReader, GeneratedStreamsFromTheTable) {
  struct Pitch {
    std::string bytes;
    bool narrow;  // user-defined characters of 2 bytes a column
  };
  const std::vector<Pitch> pitches = {
      {"", false},        {esc("M"), false},          {esc("g"), true},
      {"\x0f", false},    {esc("M") + "\x0f", false}, {esc("W1"), false},
      {"\x0e", false},    {esc(" \x05"), false},      {esc(bytes({'c', 30, 0})), false},
      {esc("p1"), false}, {esc("S0"), true},          {esc("S1") + esc("M"), true},
  };
  std::mt19937 random(20261201);
  for (const Form& f : language()) {
    for (const Pitch& pitch : pitches) {
      for (int trial = 0; trial < 3; ++trial) {
        const std::string c =
            command_of(f, pitch.narrow && f.pins == 24, [&] { return int(random() % 256); });
        const std::string before = pitch.bytes + "a";
        for (size_t cut = 1; cut <= c.size(); ++cut) {
          PrinterSettings settings;
          settings.pins = f.pins;
          Pages pages;
          Watched model(settings, pages);
          Reader reader(f.pins);
          const std::string input = before + c.substr(0, cut) + (cut == c.size() ? "Z" : "");
          reader.feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, model);
          reader.finish(model);
          model.finish();
          const std::vector<std::string>& e = model.events;
          const auto a = std::find(e.begin(), e.end(), "print a");
          ASSERT_NE(a, e.end()) << f.name;
          const std::vector<std::string> after(a + 1, e.end());
          if (cut < c.size()) {
            EXPECT_EQ(after,
                      std::vector<std::string>{"truncated at " + std::to_string(before.size())})
                << f.name << " cut at " << cut << " of " << c.size();
            continue;
          }
          ASSERT_FALSE(after.empty()) << f.name;
          EXPECT_EQ(after.back(), "print Z") << f.name;
          const std::string command =
              "command at " + std::to_string(before.size()) + " length " + std::to_string(c.size());
          EXPECT_EQ(std::count(after.begin(), after.end(), command), 1) << f.name;
          EXPECT_EQ(std::count_if(after.begin(), after.end(),
                                  [](const std::string& s) { return !s.starts_with("print"); }),
                    1)
              << f.name;
          EXPECT_NE(pages.codes.find('Z'), std::string::npos) << f.name;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qxprint
