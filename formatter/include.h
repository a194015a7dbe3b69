// "include": a file copied unchanged between two page ends.
#pragma once

#include <string_view>

void include_command(std::string_view arg);
