// Two records, one being filled and one being built.
#include "export_pipeline.h"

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
    changed_.wait(lock, [this] { return to_build_ != nullptr || stopping_; });
    if (to_build_ == nullptr) return;
    const StructuredDocument* part = to_build_;
    lock.unlock();
    writer_.write_part(*part);
    if (drain_on_builder_) writer_.drain();
    lock.lock();
    to_build_ = nullptr;
    changed_.notify_all();
  }
}

void PartPipeline::wait_until_built(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return to_build_ == nullptr; });
}

StructuredDocument* PartPipeline::hand_over(StructuredDocument* part) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    wait_until_built(lock);
    if (!drain_on_builder_) writer_.drain();
    to_build_ = part;
  }
  changed_.notify_all();
  return part == &records_[0] ? &records_[1] : &records_[0];
}

void PartPipeline::finish(StructuredDocument* part) {
  std::unique_lock<std::mutex> lock(mutex_);
  wait_until_built(lock);
  writer_.drain();
  writer_.write_part(*part);
  writer_.finish();
}
