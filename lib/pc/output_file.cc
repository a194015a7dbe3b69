// Standard output written whole or not at all.
#include "pc/output_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/visible.h"
#include "pc/machine.h"

bool OutputFile::open(const char* program, const std::string& name) {
  if (name == "-") return true;
  name_ = name;
  // The file takes descriptor 1, so all later standard output goes into it; "-" above keeps
  // standard output as it was.
  if (file_.open(name) && ::dup2(file_.fd(), 1) >= 0) return true;
  std::fprintf(stderr, "%s: cannot create output: %s: %s\n", program, cli::visible(name).c_str(),
               std::strerror(errno));
  return false;
}

bool OutputFile::finish(bool complete) {
  if (file_.fd() < 0) return true;
  // An incomplete run aborts the file and still returns true; only a failed commit is reported and
  // returns false.
  if (!complete) {
    file_.abort();
    return true;
  }
  if (file_.commit()) return true;
  pc_report(("cannot write output: " + name_ + ": " + std::strerror(errno)).c_str());
  return false;
}
