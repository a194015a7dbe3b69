// Paper sizes: names the system's paper library knows (a4, letter, legal, ...), its
// default paper, or a size given as WxH.
#pragma once

#include <string>

#include "units.h"

namespace qxprint {

struct Paper {
  std::string name;
  Units width = 0;
  Units height = 0;
};

// `request` empty: the system's default paper. False with `error` set for a name that
// is neither a known paper nor a size.
bool find_paper(const std::string& request, Paper* paper, std::string* error);

}  // namespace qxprint
