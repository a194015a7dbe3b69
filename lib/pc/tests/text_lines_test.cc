// Line-wise text streams. read_line_view must give exactly the lines read_line gives, less their
// line feed, whether the line could be viewed in place or had to be copied; write_line must write
// what write and a line feed write.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/text_stream.h"
#include "scratch_dir.h"

namespace {

using Lines = std::vector<std::string>;

Lines by_read_line(DosTextInput& in, int size) {
  Lines lines;
  std::vector<char> buf(static_cast<size_t>(size));
  for (int n; (n = in.read_line(buf.data(), size)) >= 0;) {
    std::string line(buf.data(), static_cast<size_t>(n));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The padding a view promises is read too (under AddressSanitizer a missing byte fails).
unsigned read_padding(std::string_view line) {
  unsigned sum = 0;
  for (size_t k = 0; k < DosTextInput::view_padding; ++k) {
    sum += static_cast<unsigned char>(line.data()[line.size() + k]);
  }
  return sum;
}

Lines by_view(DosTextInput& in, int size) {
  Lines lines;
  for (std::string_view line; in.read_line_view(&line, size);) {
    lines.emplace_back(line);
    read_padding(line);
  }
  return lines;
}

TEST(ReadLineView, GivesTheLinesReadLineGives) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"lone LF and CR LF", "a\nbb\r\n\nccc\r\n\r\nlast"},
      {"CRs inside lines and before a CR LF", "a\rb\nc\r\r\nd\r"},
      {"Ctrl-Z ends the text", "one\r\ntw\x1ao\nthree\n"},
      {"Ctrl-Z right after a line", "one\n\x1a"},
      {"Ctrl-Z right before a line feed", "one\ntw\x1a\nthree\n"},
      {"Ctrl-Z right before a CR LF", "one\x1a\r\nthree\n"},
      {"NUL bytes are characters", std::string("a\0b\n\0\n", 6)},
      {"empty", ""},
      {"bytes looked for", "a*b~c\td\xff\n" + std::string(40, 'x') + "*\r\n\t\r\n"},
  };
  for (const Case& c : cases) {
    for (int size : {2, 3, 4, 1024}) {
      auto a = DosTextInput::from_bytes(c.bytes);
      auto b = DosTextInput::from_bytes(c.bytes);
      EXPECT_EQ(by_view(*b, size), by_read_line(*a, size)) << c.what << ", size " << size;
    }
  }
}

TEST(ReadLineView, LinesAcrossBlocksAndLongerThanTheLimit) {
  ScratchDir dir("pc");
  std::string text;
  for (int i = 0; i < 30000; ++i) {
    text += std::string(static_cast<size_t>(i % 1500), static_cast<char>('a' + i % 26));
    text += i % 3 == 0 ? "\r\n" : "\n";
  }
  dir.write("big.txt", text);
  auto a = DosTextInput::open("big.txt");
  auto b = DosTextInput::open("big.txt");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(by_view(*b, 1024), by_read_line(*a, 1024));
}

TEST(WriteLine, WritesTheDataAndACrLf) {
  ScratchDir dir("pc");
  auto out = DosTextOutput::create("out.txt");
  ASSERT_NE(out, nullptr);
  std::string want;
  for (int i = 0; i < 5000; ++i) {  // past several flushes of the buffer
    const std::string data(static_cast<size_t>(i % 90), static_cast<char>('a' + i % 26));
    out->write_line(data.data(), data.size());
    out->write(i % 7 == 0 ? "x\ny" : "");  // lines of write and write_line meet
    want += data + "\r\n" + (i % 7 == 0 ? "x\r\ny" : "");
    out->write_empty_lines(static_cast<size_t>(i % 3));  // empty lines among them
    for (int k = 0; k < i % 3; ++k) want += "\r\n";
  }
  out->write_empty_lines(100000);  // more than a block of line ends
  for (int k = 0; k < 100000; ++k) want += "\r\n";
  const std::string longest(200000, 'z');  // longer than the output's blocks
  out->write_line(longest.data(), longest.size());
  want += longest + "\r\n";
  // Lines built in the room the output lends, among the others, and one longer than it
  // lends (built elsewhere).
  for (int i = 0; i < 5000; ++i) {
    const std::string data(static_cast<size_t>(i % 120), static_cast<char>('A' + i % 26));
    data.copy(out->line_room(data.size() + 16), data.size());
    out->commit_line(data.size());
    out->write(i % 5 == 0 ? "p\nq" : "");
    want += data + "\r\n" + (i % 5 == 0 ? "p\r\nq" : "");
  }
  longest.copy(out->line_room(longest.size()), longest.size());
  out->commit_line(longest.size());
  want += longest + "\r\n";
  ASSERT_TRUE(out->close());
  std::ifstream in(dir.path().string() + "/out.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), want);
}

}  // namespace
