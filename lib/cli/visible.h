// Text from documents and file names made safe to show in a message: a control
// character never reaches the terminal as it is (an escape sequence in a document could
// retitle or clear it), but as cat -v shows it.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// `text` with each control character shown visibly: 0x00 to 0x1F (but a tab) as ^@ to
// ^_, DEL as ^?, and a C1 control written in UTF-8 (U+0080 to U+009F) as M-^@ to M-^_.
// Every other byte stays as it is.
std::string visible(std::string_view text);

}  // namespace cli
