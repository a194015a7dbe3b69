// Sources in other encodings: the auto decision, the conversion to code page 437 and
// its reports, and the DOS text rules on the converted text.
#include "pc/encoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "pc/testing.h"
#include "pc/text_stream.h"
#include "scratch_dir.h"

namespace {

using Lines = std::vector<std::string>;

Lines lines_of(DosTextInput& in, int size = 1024) {
  Lines lines;
  std::string_view line;
  while (in.read_line_view(&line, size)) {
    // The padding after a view may be read; what it holds does not matter.
    volatile char past = line.data()[line.size() + DosTextInput::view_padding - 1];
    (void)past;
    lines.emplace_back(line);
  }
  return lines;
}

// The bytes through a pipe, written by a thread while they are read.
std::unique_ptr<DosTextInput> through_pipe(const std::string& bytes, std::thread* writer,
                                           const std::string& encoding = "auto",
                                           const std::string& shown_name = "pipe") {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  *writer = std::thread([fd = fds[1], &bytes] {
    const char* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
      const ssize_t w = write(fd, p, n);
      if (w <= 0) break;
      p += w;
      n -= static_cast<size_t>(w);
    }
    close(fd);
  });
  return DosTextInput::from_descriptor(fds[0], encoding, shown_name);
}

class EncodingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc_test_reset();
    reset_encoding_reports();
  }
};

// Auto decides on the first block that holds a byte beyond ASCII, the same way for a
// file, a pipe and bytes in memory: what each kind of document reads as, and what the
// reading says about it.
TEST_F(EncodingTest, AutoDecidesOnTheFirstBlockBeyondAscii) {
  // More than a block of ASCII lines, and those lines as read.
  std::string ascii_block;
  Lines ascii_lines;
  for (int i = 0; i < 7000; ++i) {
    ascii_block += "0123456789\n";
    ascii_lines.emplace_back("0123456789");
  }
  auto after_ascii = [&](std::initializer_list<std::string> more) {
    Lines lines = ascii_lines;
    lines.insert(lines.end(), more);
    return lines;
  };
  const std::string close_note =
      "doc.txt: read as code page 437, though Windows-1252 is nearly as likely (name the "
      "encoding with --encoding)";
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;
    std::vector<std::string> reports;
  } cases[] = {
      {"ASCII", "plain\ttext\n", Lines{"plain\ttext"}, {}},
      {"UTF-8",
       "Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x94\x80\n",
       Lines{"Gr\x81\xE1"
             "e \xC4"},
       {}},
      {"UTF-8 with one stray byte",
       "Gr\xC3\xBC\xC3\x9F"
       "e, Caf\xC3\xA9 \xE9t\xC3\xA9\n",
       Lines{"Gr\x81\xE1"
             "e, Caf\x82 \xE9t\x82"},
       {"not valid UTF-8: doc.txt:1:13: byte 0xE9 kept as code page 437 '\xCE\x98'"}},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "ok \xC3\xA9\n",
       Lines{"ok \x82"},
       {}},
      {"UTF-16 LE with a byte-order mark",
       std::string("\xFF\xFEh\0\xE9\0\n\0x\0\n\0", 12),
       Lines{"h\x82", "x"},
       {}},
      {"UTF-16 BE with a byte-order mark",
       std::string("\xFE\xFF\0h\0\xE9\0\n", 8),
       Lines{"h\x82"},
       {}},
      {"UTF-32 LE with a byte-order mark",
       std::string("\xFF\xFE\0\0h\0\0\0\n\0\0\0", 12),
       Lines{"h"},
       {}},
      {"Latin-1", "Caf\xE9 cr\xE8me, na\xEFve\n", Lines{"Caf\x82 cr\x8Ame, na\x8Bve"}, {}},
      {"Windows-1252 with curly quotes",
       "\x93Quoted\x94 \x96 it\x92s\n",
       Lines{"\"Quoted\" - it's"},
       {"not in code page 437: doc.txt:1:1: '\xE2\x80\x9C' (U+201C) written as '\"'",
        "not in code page 437: doc.txt:1:8: '\xE2\x80\x9D' (U+201D) written as '\"'",
        "not in code page 437: doc.txt:1:10: '\xE2\x80\x93' (U+2013) written as '-'",
        "not in code page 437: doc.txt:1:14: '\xE2\x80\x99' (U+2019) written as '''"}},
      {"code page 437 with accents",
       "Gr\x81\xE1"
       "e, Caf\x82\n",
       Lines{"Gr\x81\xE1"
             "e, Caf\x82"},
       {}},
      {"code page 437 box drawing",
       "\xC9\xCD\xCD\xBB\n\xBA  \xBA\n\xC8\xCD\xCD\xBC\n",
       Lines{"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"},
       {}},
      {"code page 437 with accents and box drawing",
       "\xDA\xC4\xC4\xBF\n\xB3 Caf\x82 \xB3\n",
       Lines{"\xDA\xC4\xC4\xBF", "\xB3 Caf\x82 \xB3"},
       {}},
      {"code page 437 box drawing, single lines",
       "\xDA\xC4\xC4\xBF\n\xB3  \xB3\n\xC0\xC4\xC4\xD9\n",
       Lines{"\xDA\xC4\xC4\xBF", "\xB3  \xB3", "\xC0\xC4\xC4\xD9"},
       {}},
      {"code page 437 box drawing, one line", "\xDA\xC4\xC4\xBF\n", Lines{"\xDA\xC4\xC4\xBF"}, {}},
      {"a sequence cut short at the end", "Caf\xC3", Lines{"Caf\xC3"}, {}},
      {"nothing plausible either way: a close choice", "x\xB0y\n", Lines{"x\xB0y"}, {close_note}},
      {"more plausible, but not twice as many: a close choice",
       "Caf\xE9 \x82t\x82 \x85 la \x82t\x82\n",
       Lines{"Caf\xE9 \x82t\x82 \x85 la \x82t\x82"},
       {close_note}},
      {"0x81 (u umlaut) rules Windows-1252 out, however French the rest looks",
       "Caf\xE9 cr\xE8me \x81"
       "ber\n",
       Lines{"Caf\xE9 cr\xE8me \x81"
             "ber"},
       {}},
      {"the first non-ASCII byte beyond 64 KiB",
       ascii_block + "Caf\xC3\xA9\n",
       after_ascii({"Caf\x82"}),
       {}},
      {"a stray byte in a later block of UTF-8",
       ascii_block + "\xC3\xA9\n" + ascii_block + "\x82\n",
       [&] {
         Lines lines = after_ascii({"\x82"});
         lines.insert(lines.end(), ascii_lines.begin(), ascii_lines.end());
         lines.emplace_back("\x82");
         return lines;
       }(),
       {"not valid UTF-8: doc.txt:14002:1: byte 0x82 kept as code page 437 '\xC3\xA9'"}},
      {"ASCII for 64 KiB, then UTF-8, then code page 437 five blocks further down",
       ascii_block +
           "Gr\xC3\xBC\xC3\x9F"
           "e\n" +
           ascii_block + ascii_block + ascii_block + ascii_block + ascii_block + "\x84\x94\x81\n",
       [&] {
         Lines lines =
             after_ascii({"Gr\x81\xE1"
                          "e"});
         for (int i = 0; i < 5; ++i)
           lines.insert(lines.end(), ascii_lines.begin(), ascii_lines.end());
         lines.emplace_back("\x84\x94\x81");
         return lines;
       }(),
       {"not valid UTF-8: doc.txt:42002:1: byte 0x84 kept as code page 437 '\xC3\xA4'",
        "not valid UTF-8: doc.txt:42002:2: byte 0x94 kept as code page 437 '\xC3\xB6'",
        "not valid UTF-8: doc.txt:42002:3: byte 0x81 kept as code page 437 '\xC3\xBC'"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir("enc");
    dir.write("doc.txt", c.bytes);
    for (int how = 0; how < 3; ++how) {
      pc_test_reset();
      reset_encoding_reports();
      std::thread writer;
      std::unique_ptr<DosTextInput> source =
          how == 0   ? DosTextInput::from_bytes(c.bytes, "auto", "doc.txt")
          : how == 1 ? DosTextInput::open("doc.txt", "auto", "doc.txt")
                     : through_pipe(c.bytes, &writer, "auto", "doc.txt");
      ASSERT_NE(source, nullptr) << c.what;
      EXPECT_EQ(lines_of(*source), c.lines) << c.what << ", read " << how;
      EXPECT_FALSE(source->failed()) << c.what;
      EXPECT_EQ(pc_test_reports(), c.reports) << c.what << ", read " << how;
      if (writer.joinable()) writer.join();
    }
  }
}

TEST_F(EncodingTest, AReportLateInAFileNamesItsLine) {
  ScratchDir dir("enc");
  std::string bytes;
  for (int i = 0; i < 7000; ++i) bytes += "0123456789\r\n";
  dir.write("doc.txt", bytes + "a\xE2\x86\x92\n");
  auto in = DosTextInput::open("doc.txt", "auto", "doc.txt");
  EXPECT_EQ(lines_of(*in).back(), "a->");
  EXPECT_EQ(pc_test_reports(),
            std::vector<std::string>{
                "not in code page 437: doc.txt:7001:2: '\xE2\x86\x92' (U+2192) written as '->'"});
}

// Auto reads ASCII as it stands until the first block with more, then converts from
// there: a report names the line and column in the source, whether the place where
// conversion began is at a line's start, inside the line, or in a pipe's later chunk.
TEST_F(EncodingTest, AReportAfterAsciiBlocksNamesItsColumn) {
  const std::string bytes = std::string(65534, 'a') + "bcd\xE2\x86\x92\n";
  const std::string report =
      "not in code page 437: doc.txt:1:65538: '\xE2\x86\x92' (U+2192) written as '->'";
  ScratchDir dir("enc");
  dir.write("doc.txt", bytes);
  std::thread writer;
  std::unique_ptr<DosTextInput> sources[] = {
      DosTextInput::open("doc.txt", "auto", "doc.txt"),
      through_pipe(bytes, &writer, "auto", "doc.txt"),
  };
  for (auto& source : sources) {
    reset_encoding_reports();
    pc_test_reset();
    ASSERT_NE(source, nullptr);
    const Lines lines = lines_of(*source);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(lines.back().size() - 5), "bcd->");
    EXPECT_EQ(pc_test_reports(), std::vector<std::string>{report});
  }
  writer.join();
}

// A pipe in auto is formatted as it flows: a line of ASCII is read before the writer
// has finished, and what comes later is still converted.
TEST_F(EncodingTest, AutoReadsAPipeAsItFlows) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::promise<void> first_read;
  std::future<void> first_read_seen = first_read.get_future();
  bool writer_waited = false;
  std::thread writer([&] {
    EXPECT_EQ(write(fds[1], "first\n", 6), 6);
    // Bounded: a reader that waits for the whole stream must not hang the test.
    writer_waited = first_read_seen.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_EQ(write(fds[1], "Caf\xC3\xA9\n", 6), 6);
    close(fds[1]);
  });
  auto in = DosTextInput::from_descriptor(fds[0], "auto", "pipe");
  std::string_view line;
  ASSERT_TRUE(in->read_line_view(&line, 1024));
  EXPECT_EQ(line, "first");
  first_read.set_value();
  ASSERT_TRUE(in->read_line_view(&line, 1024));
  EXPECT_EQ(line, "Caf\x82");
  EXPECT_FALSE(in->read_line_view(&line, 1024));
  writer.join();
  EXPECT_TRUE(writer_waited) << "the first line was read only once the pipe was closed";
}

// A writer that waits for its first line to be read before it writes more is not kept
// waiting when that line already holds more than ASCII: the encoding is decided on what
// came, not on a block the writer has yet to fill.
TEST_F(EncodingTest, AutoDecidesOnWhatAPipeGaveSoFar) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::promise<void> first_read;
  std::future<void> first_read_seen = first_read.get_future();
  bool writer_waited = false;
  std::thread writer([&] {
    EXPECT_EQ(write(fds[1], "Caf\xC3\xA9\n", 6), 6);
    writer_waited = first_read_seen.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_EQ(write(fds[1], "na\xC3\xAFve\n", 7), 7);
    close(fds[1]);
  });
  auto in = DosTextInput::from_descriptor(fds[0], "auto", "pipe");
  std::string_view line;
  ASSERT_TRUE(in->read_line_view(&line, 1024));
  EXPECT_EQ(line, "Caf\x82");
  first_read.set_value();
  ASSERT_TRUE(in->read_line_view(&line, 1024));
  EXPECT_EQ(line, "na\x8Bve");
  writer.join();
  EXPECT_TRUE(writer_waited) << "the first line was read only once the pipe was closed";
}

TEST_F(EncodingTest, ConvertedLinesCountTheConvertedCharacters) {
  std::string e_acute;
  for (int i = 0; i < 1100; ++i) e_acute += "\xC3\xA9";
  auto in = DosTextInput::from_bytes(e_acute +
                                         "\r\nnext\x1A"
                                         "after\n",
                                     "utf-8", "doc.txt");
  EXPECT_EQ(lines_of(*in), (Lines{std::string(1023, '\x82'), std::string(77, '\x82'), "next"}));
}

TEST_F(EncodingTest, MissingCharactersAreWrittenAsTheirNearestFormAndReportedOnce) {
  auto in = DosTextInput::from_bytes(
      "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x86\x92 \xE6\xBC\xA2\n"
      "ok \xE2\x86\x92 \xE2\x80\xA6\n",
      "UTF-8", "doc.txt");
  EXPECT_EQ(lines_of(*in), (Lines{"\"q\" -> ?", "ok -> ..."}));
  EXPECT_EQ(pc_test_reports(),
            (std::vector<std::string>{
                "not in code page 437: doc.txt:1:1: '\xE2\x80\x9C' (U+201C) written as '\"'",
                "not in code page 437: doc.txt:1:3: '\xE2\x80\x9D' (U+201D) written as '\"'",
                "not in code page 437: doc.txt:1:5: '\xE2\x86\x92' (U+2192) written as '->'",
                "not in code page 437: doc.txt:1:7: '\xE6\xBC\xA2' (U+6F22) written as '?'",
                "not in code page 437: doc.txt:2:6: '\xE2\x80\xA6' (U+2026) written as '...'",
            }));
}

// A character is reported once for each way it was written: written as '.' inside a
// line and as '?' at a line's start (where '.' would make a command), it is a loss the
// second time, and the loss must not hide behind the first report.
TEST_F(EncodingTest, ACharacterLostAfterATransliterationIsReportedAgain) {
  auto in = DosTextInput::from_bytes(
      "a\xE2\x80\xA4"
      "b\n\xE2\x80\xA4x\n\xE2\x80\xA4y\n",
      "utf-8", "doc.txt");
  EXPECT_EQ(lines_of(*in), (Lines{"a.b", "?x", "?y"}));
  EXPECT_EQ(pc_test_reports(),
            (std::vector<std::string>{
                "not in code page 437: doc.txt:1:2: '\xE2\x80\xA4' (U+2024) written as '.'",
                "not in code page 437: doc.txt:2:1: '\xE2\x80\xA4' (U+2024) written as '?'",
            }));
}

TEST_F(EncodingTest, InvalidBytesAreKeptAndEachReported) {
  auto in = DosTextInput::from_bytes(
      "a\xFF"
      "b\n\xFF\xC3\n",
      "utf-8", "doc.txt");
  EXPECT_EQ(lines_of(*in), (Lines{"a\xFF"
                                  "b",
                                  "\xFF\xC3"}));
  EXPECT_EQ(pc_test_reports(),
            (std::vector<std::string>{
                "not valid utf-8: doc.txt:1:2: byte 0xFF kept as code page 437 '\xC2\xA0'",
                "not valid utf-8: doc.txt:2:1: byte 0xFF kept as code page 437 '\xC2\xA0'",
                "not valid utf-8: doc.txt:2:2: byte 0xC3 kept as code page 437 '\xE2\x94\x9C'",
            }));
}

TEST_F(EncodingTest, OtherEncodingsAndCodePage437) {
  struct Case {
    const char* encoding;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"latin1", "\xE9t\xE9 \xDF\n", Lines{"\x82t\x82 \xE1"}},
      {"cp850", "\x82\xB5\n", Lines{"\x82?"}},  // 0xB5 is A with acute, which 437 lacks
      {"cp437", "Caf\xC3\xA9\n", Lines{"Caf\xC3\xA9"}},
      {"UTF-16LE", std::string("\xE9\x00\n\x00x\x00", 6), Lines{"\x82", "x"}},
  };
  for (const Case& c : cases) {
    auto in = DosTextInput::from_bytes(c.bytes, c.encoding, "doc.txt");
    ASSERT_NE(in, nullptr) << c.encoding;
    EXPECT_EQ(lines_of(*in), c.lines) << c.encoding;
  }
}

TEST_F(EncodingTest, AutoReadsALargePipeWhole) {
  std::string bytes;
  for (int i = 0; i < 100000; ++i) bytes += "line " + std::to_string(i) + "\n";
  bytes += "\xC3\xA9\n";  // beyond what is kept in memory
  std::thread writer;
  auto in = through_pipe(bytes, &writer);
  Lines lines = lines_of(*in);
  writer.join();
  ASSERT_EQ(lines.size(), 100001u);
  EXPECT_EQ(lines[99999], "line 99999");
  EXPECT_EQ(lines.back(), "\x82");
}

TEST(EncodingNames, KnownAndUnknown) {
  EXPECT_TRUE(source_encoding_known("auto"));
  EXPECT_TRUE(source_encoding_known("CP437"));
  EXPECT_TRUE(source_encoding_known("latin1"));
  EXPECT_FALSE(source_encoding_known("xyz"));
  EXPECT_FALSE(source_encoding_known(""));
  EXPECT_TRUE(output_encoding_known("utf-8"));
  EXPECT_FALSE(output_encoding_known("auto"));
  EXPECT_FALSE(output_encoding_known("xyz"));
}

TEST(Cp437Output, ConvertsEveryByteToTheTarget) {
  struct Case {
    const char* encoding;
    std::string bytes;
    std::string converted;
  } cases[] = {
      {"utf-8",
       "\x9A"
       "bersicht \xE0Y \x7F\r\n",
       "\xC3\x9C"
       "bersicht \xCE\xB1Y \xE2\x8C\x82\r\n"},
      {"latin1", "\x9A \xC4 \xE0", "\xDC - a"},
  };
  for (const Case& c : cases) {
    auto out = Cp437Output::create(c.encoding);
    ASSERT_NE(out, nullptr);
    std::string got;
    out->convert(c.bytes.data(), c.bytes.size(), &got);
    EXPECT_EQ(got, c.converted) << c.encoding;
  }
}

}  // namespace
