// Records taking turns: one being filled, the others waiting, being built, or built
// and waiting for their turn to be written.
#include "export_pipeline.h"

#include <pthread.h>

#include <algorithm>

#include "structure_recorder.h"

PartPipeline::PartPipeline(DocumentWriter& writer, bool write_on_builders, size_t builders)
    : writer_(writer),
      write_on_builders_(write_on_builders),
      builder_count_(std::max<size_t>(builders, 1)),
      slots_(builder_count_ + 2) {
  // A part holds part_size bytes and a little more, in lines of some forty bytes, a
  // few runs of styles in each; the first part holds lines_before_parts non-blank
  // lines at least.
  for (Slot& slot : slots_)
    slot.record.reserve(part_size + part_size / 4, part_size / 32, part_size / 16);
  slots_[0].record.reserve(lines_before_parts * 64, lines_before_parts * 3 / 2,
                           lines_before_parts * 2);
  // The formatter fills the first record at once; the builders warm the others once
  // the first part is handed over, and make their texts.
  slots_[0].record.warm();
  slots_[0].text = writer_.new_part_text(part_size);
  slots_[0].state = Slot::filling;
  for (size_t k = 0; k < builder_count_; ++k) {
    builders_.emplace_back([this, k] { build_parts(k); });
  }
}

PartPipeline::~PartPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& builder : builders_) builder.join();
}

void PartPipeline::build_parts(size_t builder) {
  // Named, so that tools that list a process's threads tell them apart.
  pthread_setname_np(pthread_self(), "qxfmt-parts");
  bool warmed = false;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    // The parts are taken in order.
    Slot* slot = nullptr;
    work_.wait(lock, [&] {
      for (Slot& candidate : slots_) {
        if (candidate.state == Slot::waiting && candidate.number == next_to_build_) {
          slot = &candidate;
          return true;
        }
      }
      return stopping_ || (warm_ && !warmed);
    });
    if (slot == nullptr && stopping_) return;
    if (slot == nullptr) {
      // A document of more than one part: builder k warms records k + 1,
      // k + 1 + builders ... and makes their texts.
      warmed = true;
      lock.unlock();
      for (size_t k = builder + 1; k < slots_.size(); k += builder_count_) {
        slots_[k].record.warm();
        slots_[k].text = writer_.new_part_text(part_size);
        std::lock_guard<std::mutex> warmed_lock(mutex_);
        slots_[k].state = Slot::idle;
        done_.notify_all();
      }
      lock.lock();
      continue;
    }
    slot->state = Slot::building;
    ++next_to_build_;
    // The next part may be waiting already.
    work_.notify_one();
    lock.unlock();
    writer_.build(slot->record, *slot->text);
    lock.lock();
    slot->state = Slot::built;
    if (write_on_builders_) {
      write_ready_parts(lock);
    } else {
      done_.notify_all();
    }
  }
}

void PartPipeline::write_ready_parts(std::unique_lock<std::mutex>& lock) {
  // One thread writes at a time; a part built meanwhile is left to it, which looks
  // again after each part it writes.
  if (writing_) return;
  writing_ = true;
  for (;;) {
    auto ready = std::find_if(slots_.begin(), slots_.end(), [this](const Slot& slot) {
      return slot.state == Slot::built && slot.number == next_to_write_;
    });
    if (ready == slots_.end()) break;
    lock.unlock();
    writer_.write(*ready->text);
    lock.lock();
    ready->state = Slot::idle;
    ++next_to_write_;
    done_.notify_all();
  }
  writing_ = false;
  done_.notify_all();
}

void PartPipeline::give(StructuredDocument* part, std::unique_lock<std::mutex>& lock) {
  if (handed_over_ == 0) {
    // What the first part tells of the document is known before any part is built.
    lock.unlock();
    writer_.begin(*part);
    lock.lock();
  }
  Slot& slot = *std::find_if(slots_.begin(), slots_.end(),
                             [part](const Slot& s) { return &s.record == part; });
  slot.number = handed_over_++;
  slot.state = Slot::waiting;
  work_.notify_one();
}

StructuredDocument* PartPipeline::hand_over(StructuredDocument* part) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!warm_) {
    // The document has more parts than the first: the other records are needed.
    warm_ = true;
    work_.notify_all();
  }
  give(part, lock);
  // The next record to fill is one whose part is written.
  for (;;) {
    if (!write_on_builders_) write_ready_parts(lock);
    auto idle = std::find_if(slots_.begin(), slots_.end(),
                             [](const Slot& slot) { return slot.state == Slot::idle; });
    if (idle != slots_.end()) {
      idle->state = Slot::filling;
      return &idle->record;
    }
    done_.wait(lock);
  }
}

void PartPipeline::finish(StructuredDocument* part) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    give(part, lock);
    for (;;) {
      if (!write_on_builders_) write_ready_parts(lock);
      if (next_to_write_ == handed_over_ && !writing_) break;
      done_.wait(lock);
    }
  }
  writer_.finish();
}
