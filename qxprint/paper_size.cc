/*
 * Resolves a paper request to a name and a size in Units. A WxH size is tried first, then a
 * libpaper name, and an empty request takes the system's default paper, then letter.
 */
#include "paper_size.h"

#include <paper.h>

#include <cmath>
#include <cstdlib>

#include "options.h"

namespace qxprint {

bool find_paper(const std::string& request, Paper* found, std::string* error) {
  if (auto size = parse_size(request)) {
    *found = Paper{request, size->first, size->second};
    return true;
  }
  paperinit();
  std::string name = request;
  if (name.empty()) {
    char* system = systempapername();
    name = system != nullptr ? system : "letter";
    std::free(system);
  }
  const struct paper* info = paperinfo(name.c_str());
  // A named paper that libpaper does not know is an error; only the empty request falls back to
  // letter.
  if (info == nullptr && request.empty()) info = paperinfo("letter");
  if (info == nullptr) {
    paperdone();
    *error = "'" + request + "' is neither a paper name (a4, letter, legal, ...) nor a size WxH";
    return false;
  }
  *found = Paper{papername(info), std::llround(paperpswidth(info) * per_point),
                 std::llround(paperpsheight(info) * per_point)};
  paperdone();
  return true;
}

}  // namespace qxprint
