// "ti" and "fo": header and footer lines.
#pragma once

#include <string_view>

#include "page.h"

// Sets or removes one running line from the argument of "ti" or "fo".
void set_running_line(RunningLines& lines, std::string_view arg);

void title_command(std::string_view arg);   // "ti"
void footer_command(std::string_view arg);  // "fo"
