// The topic number that starts an outline line.
#include "docgen.h"

int32_t topic_number(const char* line) {
  // Counting stops growing past the largest 16-bit topic number, so no run of digits
  // can overflow; such a number is outside every help file.
  constexpr int32_t beyond_any_topic = 32768;
  int32_t n = 0;
  for (const char* p = line; *p >= '0' && *p <= '9'; ++p) {
    n = n * 10 + (*p - '0');
    if (n > beyond_any_topic) n = beyond_any_topic;
  }
  return n;
}
