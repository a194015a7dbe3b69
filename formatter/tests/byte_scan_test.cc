// holds_any_of looks at sixteen bytes at a time, with an overlapping last step: every
// position of every length must be seen, and nothing outside the text.
#include "byte_scan.h"

#include <gtest/gtest.h>

#include <string>

TEST(ByteScan, FindsEachByteAtEveryPositionOfEveryLength) {
  for (size_t length = 0; length <= 50; ++length) {
    // The text is a view into a longer string that holds the bytes right after it.
    const std::string around = std::string(length, 'x') + "\tA\x01";
    const std::string_view text(around.data(), length);
    EXPECT_FALSE(holds_any_of(text, '\t', 'A', '\x01')) << length;
    for (size_t at = 0; at < length; ++at) {
      for (char c : {'\t', 'A', '\x01'}) {
        std::string s(length, 'x');
        s[at] = c;
        EXPECT_TRUE(holds_any_of(s, '\t', 'A', '\x01')) << length << " " << at;
      }
    }
  }
}
