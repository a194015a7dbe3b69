// The record of a text line that takes a fast way: the same characters and styles as
// the steps with tags record, worked out from the line and the state before it is
// printed (the fast way then prints it and changes the state).
#pragma once

#include <string_view>

#include "fast_ways.h"

// Records the text line `text` (as read) that `way` is to print. False, with nothing
// recorded, for a way that has no such record: the steps are then taken with tags.
bool record_by_fast_way(const FastWay& way, std::string_view text, bool had_tab);
