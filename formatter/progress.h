// The progress line of a run over several documents: drawn on standard error only when
// that is a terminal a person watches, and taken away before every message and at the
// end, so the scroll-back keeps the messages and nothing of the line.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

class ProgressLine {
 public:
  // A line for `total` documents; active only when standard error is a terminal this
  // process may write to (in its foreground) whose description can clear a line.
  explicit ProgressLine(size_t total);
  ~ProgressLine() { take_away(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool active() const { return active_; }

  // Shows `done` of the documents finished, `current` the document being formatted and
  // the time left, judged from the time the finished ones took.
  void show(size_t done, std::string_view current);
  // Takes the line away, leaving the cursor at the start of a clean line.
  void take_away();

  // The line as shown for `columns` columns: "[####----]  57/200  NAME  0:12 left".
  static std::string text(size_t done, size_t total, std::string_view current,
                          std::chrono::seconds left, bool left_known, int columns);

 private:
  size_t total_;
  bool active_ = false;
  std::string clear_;  // back to the start of the line, cleared
  std::chrono::steady_clock::time_point start_;
};

// Takes a shown line away from a signal handler (async-signal-safe).
void take_away_progress_line_in_handler();
