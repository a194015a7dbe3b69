// Writing a document's parts beside its formatting: while the formatter records the
// next part into one record, a second thread builds the text of the parts before from
// the others. The built text is drained to the output by the formatting thread, or,
// with `drain_on_builder` (an output no screen shares: a file or a pipe), by the
// builder right after it builds it.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "export.h"
#include "structure.h"

class PartPipeline {
 public:
  explicit PartPipeline(DocumentWriter& writer, bool drain_on_builder = false);
  ~PartPipeline();
  PartPipeline(const PartPipeline&) = delete;
  PartPipeline& operator=(const PartPipeline&) = delete;

  // The record the formatter fills first.
  StructuredDocument* first() { return &records_[0]; }
  // `part` is complete: it is given to the builder, which may still be building
  // parts before it (when the builder drains) or must have built them all (when this
  // thread drains them). Returns the record to fill next.
  StructuredDocument* hand_over(StructuredDocument* part);
  // The last part, `part`, is complete: it is built and drained, and the writer
  // finishes.
  void finish(StructuredDocument* part);

 private:
  void build_parts();
  void wait_until_built(std::unique_lock<std::mutex>& lock);
  bool in_use(const StructuredDocument* record) const;

  DocumentWriter& writer_;
  bool drain_on_builder_;
  StructuredDocument records_[3];
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<const StructuredDocument*> to_build_;  // given to the builder, in order
  const StructuredDocument* building_ = nullptr;    // the one it builds now
  bool stopping_ = false;
  std::thread builder_;
};
