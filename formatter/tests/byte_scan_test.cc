// holds_any_of and first_of_either look at sixteen bytes at a time: every position of
// every length must be seen, and nothing outside the text.
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <string>

TEST(ByteScan, FindsEachByteAtEveryPositionOfEveryLength) {
  for (size_t length = 0; length <= 50; ++length) {
    // The text is a view into a longer string that holds the bytes right after it.
    const std::string around = std::string(length, 'x') + "\tA\x01";
    const std::string_view text(around.data(), length);
    EXPECT_FALSE(holds_any_of(text, '\t', 'A', '\x01')) << length;
    EXPECT_EQ(first_of_either(text, 0, '\t', 'A'), length);
    for (size_t at = 0; at < length; ++at) {
      for (char c : {'\t', 'A', '\x01'}) {
        std::string s(length, 'x');
        s[at] = c;
        EXPECT_TRUE(holds_any_of(s, '\t', 'A', '\x01')) << length << " " << at;
        // Found from any place before it, not from after it.
        for (size_t from = 0; from <= length; ++from) {
          const size_t want = c == '\x01' || from > at ? length : at;
          EXPECT_EQ(first_of_either(s, from, '\t', 'A'), want)
              << length << " " << at << " " << from;
        }
      }
    }
  }
}

// The classes of the halves of up to eight wanted bytes tell the same as looking for
// each: at every position of every length, byte 0 and a wanted byte given twice
// included.
TEST(ByteScan, ByteClassesFindWhatBytesHeldFinds) {
#if defined(QX_BYTE_SHUFFLE)
  if (!has_byte_shuffle) GTEST_SKIP() << "no byte shuffle on this processor";
  const char wanted[] = {'\0', '\t', '\xff', '\0', '*', '~'};
  const ByteClasses classes(wanted);
  for (size_t length = 0; length <= 70; ++length) {
    const std::string around = std::string(length, 'x') + "*~\t";
    EXPECT_EQ(classes_held(std::string_view(around.data(), length), classes), 0u) << length;
    for (size_t at = 0; at < length; ++at) {
      // Bytes that share a half with wanted ones ('\x2e' and '\x7a' with '*' and '~').
      for (char c : {'\0', '\t', '\xff', '*', '~', '\x0f', '\xf0', '\x2e', '\x7a'}) {
        std::string s(length, 'x');
        s[at] = c;
        EXPECT_EQ(classes_held(s, classes), bytes_held(s, wanted)) << length << " " << at;
        if (length <= 64) {
          // Readable past its end, with wanted bytes there that are not the text's.
          const std::string padded = s + std::string(64, '*');
          EXPECT_EQ(short_classes_held(std::string_view(padded.data(), length), classes),
                    bytes_held(s, wanted))
              << length << " " << at;
        }
      }
    }
  }
#else
  GTEST_SKIP() << "no byte shuffle built";
#endif
}
