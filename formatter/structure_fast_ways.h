// The record of a text line that takes a fast way: the same characters and styles as
// the steps with tags record, worked out from the line and the state before it is
// printed (the fast way then prints it and changes the state).
#pragma once

#include <string_view>

#include "fast_ways.h"

enum class FastRecord {
  none,      // the way has no record of its own: nothing was recorded
  recorded,  // recorded; the line is still to be printed
  // Recorded, and the state left as printing the line would leave it: a run whose
  // printed lines are dropped need not print it.
  in_place_of_printing,
};

// Records the text line `text` (as read) that `way` is to print. With
// `printing_dropped` (the run drops the lines it prints) a way whose record can leave
// the state printing would leave does so.
FastRecord record_by_fast_way(const FastWay& way, std::string_view text, bool had_tab,
                              bool printing_dropped = false);
