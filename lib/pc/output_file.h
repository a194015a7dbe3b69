// Standard output sent to a file named on the command line (-o FILE), which the file
// receives whole or not at all: the bytes go to a temporary beside it, which takes its
// name only when the run's output is complete.
#pragma once

#include <string>

#include "atomic/atomic_file.h"

class OutputFile {
 public:
  // Sends standard output to a temporary beside `name` ("-" leaves standard output as
  // it is). False, after saying why on standard error as `program`, when it cannot.
  bool open(const char* program, const std::string& name);
  // The run is over, its output written in full when `complete`: the file takes its
  // name, or the temporary goes. False when the file could not take its name (said).
  bool finish(bool complete);

 private:
  atomic_io::AtomicFile file_;
  std::string name_;
};
