// Writing a document's parts beside its formatting: while the formatter records the
// next part into one record, builder threads build the text of the parts before from
// the others, several parts at once. The built parts are written in order, by the
// formatting thread, or, with `write_on_builders` (an output no screen shares: a file
// or a pipe), by the builder that built each, when its turn comes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "export.h"
#include "structure.h"

class PartPipeline {
 public:
  explicit PartPipeline(DocumentWriter& writer, bool write_on_builders = false,
                        size_t builders = 2);
  ~PartPipeline();
  PartPipeline(const PartPipeline&) = delete;
  PartPipeline& operator=(const PartPipeline&) = delete;

  // The record the formatter fills first.
  StructuredDocument* first() { return &slots_[0].record; }
  // `part` is complete: it is given to the builders. Returns the record to fill next,
  // one whose part is written.
  StructuredDocument* hand_over(StructuredDocument* part);
  // The last part, `part`, is complete: it is built and written with all before it,
  // and the writer finishes.
  void finish(StructuredDocument* part);

 private:
  // A record and the text its part is built into.
  struct Slot {
    enum State : uint8_t { warming, idle, filling, waiting, building, built };
    StructuredDocument record;
    std::unique_ptr<PartText> text;
    State state = warming;
    uint64_t number = 0;  // of the part it holds, in document order
  };

  void build_parts(size_t builder);
  // Gives `part` to the builders.
  void give(StructuredDocument* part, std::unique_lock<std::mutex>& lock);
  // Writes the parts that are built, in turn, unless another thread does.
  void write_ready_parts(std::unique_lock<std::mutex>& lock);

  DocumentWriter& writer_;
  bool write_on_builders_;
  size_t builder_count_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable work_;  // a part to build, or the end
  std::condition_variable done_;  // a part built or written, a record warmed
  uint64_t handed_over_ = 0;      // parts given to the builders
  uint64_t next_to_build_ = 0;
  uint64_t next_to_write_ = 0;
  bool writing_ = false;  // a thread writes a part now
  bool warm_ = false;     // the records other than the first are to be warmed
  bool stopping_ = false;
  std::vector<std::thread> builders_;
};
