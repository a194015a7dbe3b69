/*
 * Draws a one-line progress display on standard error and erases it again. The constructor makes
 * the line active only when fd 2 is a terminal owned by this process's foreground group and the
 * terminal description offers a clear-to-end-of-line sequence. That sequence, after a carriage
 * return, is also copied into a static buffer, so a signal handler can erase the line with a bare
 * write. show redraws the whole line behind the clear each time, and take_away and the handler
 * share g_shown, so each shown line is cleared once.
 */
#include "progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/visible.h"
#include "pc/terminfo.h"

namespace {

// The bytes that take the line away, where a signal handler can send them.
char g_clear[64];
// sig_atomic_t, so the handler reads whole values. A length of 0 means no clear sequence was
// stored.
volatile sig_atomic_t g_clear_length = 0;
volatile sig_atomic_t g_shown = 0;

void write_all(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    // On an error or a zero-byte write, the remaining bytes are dropped rather than retried.
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}

int columns_of(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  // Falls back to 80 when the width cannot be read or is reported as 0.
  return 80;
}

std::string clock_text(std::chrono::seconds time) {
  const long long s = time.count();
  char text[32];
  if (s >= 3600) {
    // For example, 3725 s gives "1:02:05" and 125 s gives "2:05".
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", s / 60, s % 60);
  }
  return text;
}

}  // namespace

ProgressLine::ProgressLine(size_t total) : total_(total), start_(std::chrono::steady_clock::now()) {
  if (::isatty(2) != 1 || ::tcgetpgrp(2) != ::getpgrp()) return;
  const std::optional<TerminalCaps> caps = TerminalCaps::load(std::getenv("TERM"), 2);
  if (!caps || caps->clear_to_eol().empty()) return;
  clear_ = "\r" + caps->clear_to_eol();
  // A sequence longer than the 64-byte buffer leaves the line inactive, since the handler could
  // not send it.
  if (clear_.size() > sizeof g_clear) return;
  std::copy(clear_.begin(), clear_.end(), g_clear);
  g_clear_length = static_cast<sig_atomic_t>(clear_.size());
  active_ = true;
}

std::string ProgressLine::text(size_t done, size_t total, std::string_view current,
                               std::chrono::seconds left, bool left_known, int columns) {
  const std::string count = std::to_string(done) + "/" + std::to_string(total);
  const std::string time = left_known ? "  " + clock_text(left) + " left" : std::string();
  // The bar takes a quarter of the line, at most 30 columns.
  const int width = columns / 4 < 30 ? columns / 4 : 30;
  std::string line;
  if (width >= 5) {
    // For example, 57 of 200 in a 20-wide bar gives 57*20/200 = 5 filled.
    const auto filled = static_cast<int>(total == 0 ? 0 : done * width / total);
    line = "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(width - filled), '-') + "]  ";
  }
  line += count;
  // The name takes what is left, cut at its start, which matters least.
  const std::string name = cli::visible(current);
  // The width minus one, minus the text so far, minus 2 for the separator. At 80 columns with the
  // bar, "57/200" and "  0:12 left": 79 - (30 + 11) - 2 = 36.
  const auto room =
      static_cast<long>(columns - 1) - static_cast<long>(line.size() + time.size()) - 2;
  if (room >= 4 && !name.empty()) {
    line += "  ";
    if (static_cast<long>(name.size()) <= room) {
      line += name;
    } else {
      // Keeps the last room-3 bytes after "...", then skips UTF-8 continuation bytes (10xxxxxx),
      // so the cut never starts inside a character.
      size_t from = name.size() - static_cast<size_t>(room - 3);
      while (from < name.size() && (static_cast<unsigned char>(name[from]) & 0xC0) == 0x80) ++from;
      line += "..." + name.substr(from);
    }
  }
  // The time is added only if it still fits, and the result is held to at most columns-1 bytes.
  if (static_cast<long>(line.size() + time.size()) < columns) line += time;
  if (static_cast<long>(line.size()) >= columns) line.resize(static_cast<size_t>(columns - 1));
  return line;
}

void ProgressLine::show(size_t done, std::string_view current) {
  if (!active_) return;
  using namespace std::chrono;
  const auto spent = duration_cast<seconds>(steady_clock::now() - start_);
  // Projects the average so far. For example, 30 s spent for 10 of 40 gives 30*30/10 = 90 s left.
  // With none done, no time is shown.
  const seconds left =
      done == 0 ? seconds(0) : spent * static_cast<long>(total_ - done) / static_cast<long>(done);
  // Set before writing, so a signal arriving during the write still clears the line.
  g_shown = 1;
  write_all(2, clear_ + text(done, total_, current, left, done > 0, columns_of(2)));
}

void ProgressLine::take_away() {
  if (!g_shown) return;
  g_shown = 0;
  write_all(2, clear_);
}

void take_away_progress_line_in_handler() {
  if (!g_shown || g_clear_length == 0) return;
  g_shown = 0;
  [[maybe_unused]] const ssize_t n = ::write(2, g_clear, static_cast<size_t>(g_clear_length));
}
