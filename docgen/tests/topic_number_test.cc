#include <gtest/gtest.h>

#include "docgen.h"

namespace {

TEST(TopicNumber, LeadingDigitsOnly) {
  struct Case {
    const char* line;
    int32_t n;
  };
  const Case cases[] = {
      {"5", 5},
      {"5 remark", 5},
      {"007 remark", 7},
      {"", 0},
      {"remark", 0},
      {" 5", 0},  // no blank before the digits
      {"+5", 0},  // no sign
      {"-5", 0},
      {"12abc", 12},
      {"32767", 32767},
      {"32768", 32768},
      {"99999999999999999999", 32768},  // above every topic, without overflow
      {"000000000000000000001", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(topic_number(c.line), c.n) << '"' << c.line << '"';
}

}  // namespace
