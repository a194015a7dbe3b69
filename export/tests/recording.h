// The formatter tells a recorder the structure of what it formats, while one of these
// stands.
#pragma once

#include "recorder.h"

class Recording {
 public:
  explicit Recording(StructuredDocument& into, PartDone part_done = nullptr)
      : recorder_(into, nullptr, std::move(part_done)) {
    structure_listener = &recorder_;
  }
  ~Recording() { structure_listener = nullptr; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  StructureRecorder recorder_;
};
