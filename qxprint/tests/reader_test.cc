// The reader: every command takes exactly its parameter and data bytes, whatever they
// hold, and a command cut off by the end of the input prints nothing.
#include "reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  std::vector<std::string> events;
  std::vector<std::vector<uint8_t>> params;
};

std::vector<std::string> read_all(const std::string& bytes, int pins = 24) {
  Reader reader(pins);
  Recorder r;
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
  EXPECT_EQ(read_all(esc(bytes({'(', '^', 3, 0, 'h', 1, 'i'}))),
            (std::vector<std::string>{"print h", "print i", "command (^ at 0 length 8"}));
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

}  // namespace
}  // namespace qxprint
