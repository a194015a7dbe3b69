// Control characters in messages are shown visibly, as cat -v shows them.
#include "cli/visible.h"

#include <gtest/gtest.h>

// The NUL row builds its string with an explicit length of 8, since a plain literal would end at
// the NUL. The no-break space and the trailing lone 0xC2 must pass unchanged.
TEST(Visible, ShowsControlCharactersAsCatDoes) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain text, caf\xc3\xa9", "plain text, caf\xc3\xa9"},
      {"a\tb", "a\tb"},
      {"\x1b]0;title\x07\x1b[2J", "^[]0;title^G^[[2J"},
      {std::string("nul\0here", 8), "nul^@here"},
      {"cr\rlf\n", "cr^Mlf^J"},
      {"del\x7f", "del^?"},
      {"csi \xc2\x9b"
       "2J",
       "csi M-^[2J"},
      {"\xc2\xa0 no-break space", "\xc2\xa0 no-break space"},
      {"ends in \xc2", "ends in \xc2"},
  };
  // The row's expected text is streamed into a failure message, so the message shows which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(cli::visible(c.text), c.shown) << c.shown;
}
