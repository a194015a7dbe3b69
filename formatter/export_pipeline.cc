// Three records: one being filled, the others being built or waiting to be.
#include "export_pipeline.h"

#include <algorithm>

#include "structure_recorder.h"

PartPipeline::PartPipeline(DocumentWriter& writer, bool drain_on_builder)
    : writer_(writer), drain_on_builder_(drain_on_builder), builder_([this] { build_parts(); }) {
  // A part holds part_size bytes and a little more, in lines of some forty bytes.
  for (StructuredDocument& record : records_) record.reserve(2 * part_size, part_size / 16);
}

PartPipeline::~PartPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  builder_.join();
}

void PartPipeline::build_parts() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !to_build_.empty() || stopping_; });
    if (to_build_.empty()) return;
    building_ = to_build_.front();
    to_build_.pop_front();
    lock.unlock();
    writer_.write_part(*building_);
    if (drain_on_builder_) writer_.drain();
    lock.lock();
    building_ = nullptr;
    changed_.notify_all();
  }
}

void PartPipeline::wait_until_built(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return to_build_.empty() && building_ == nullptr; });
}

bool PartPipeline::in_use(const StructuredDocument* record) const {
  return record == building_ ||
         std::find(to_build_.begin(), to_build_.end(), record) != to_build_.end();
}

StructuredDocument* PartPipeline::hand_over(StructuredDocument* part) {
  StructuredDocument* next = nullptr;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!drain_on_builder_) {
      // What was built goes out from this thread, while the builder is idle.
      wait_until_built(lock);
      writer_.drain();
    }
    to_build_.push_back(part);
    changed_.notify_all();
    // The next record to fill is one the builder is done with.
    changed_.wait(lock, [&] {
      for (StructuredDocument& record : records_) {
        if (&record != part && !in_use(&record)) {
          next = &record;
          return true;
        }
      }
      return false;
    });
  }
  return next;
}

void PartPipeline::finish(StructuredDocument* part) {
  std::unique_lock<std::mutex> lock(mutex_);
  wait_until_built(lock);
  writer_.drain();
  writer_.write_part(*part);
  writer_.finish();
}
