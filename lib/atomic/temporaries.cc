#include "atomic/temporaries.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace atomic_io {

namespace {

// Plain pointers in lock-free atomics, set up before main runs: the signal handler
// reads them at any moment, even while static objects are being destroyed.
constinit std::atomic<const char*> slots[temporaries_capacity] = {};
static_assert(std::atomic<const char*>::is_always_lock_free);

constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP};

void on_signal(int sig) {
  remove_temporaries();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with its default action, once the handler returns
}

sigset_t handled_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : handled_signals) sigaddset(&set, sig);
  return set;
}

}  // namespace

int register_temporary(const char* path) {
  for (int i = 0; i < temporaries_capacity; ++i) {
    const char* expected = nullptr;
    if (slots[i].compare_exchange_strong(expected, path)) return i;
  }
  errno = EMFILE;
  return -1;
}

void unregister_temporary(int slot) {
  if (slot >= 0 && slot < temporaries_capacity) slots[slot].store(nullptr);
}

void remove_temporaries() noexcept {
  const int saved_errno = errno;
  for (auto& slot : slots) {
    if (const char* path = slot.exchange(nullptr)) unlink(path);
  }
  errno = saved_errno;
}

void install_cleanup_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : handled_signals) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
      continue;
    }
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    // One handler runs at a time: a second signal waits until the first has removed
    // the temporaries and ended the program.
    sa.sa_mask = handled_set();
    sigaction(sig, &sa, nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = handled_set();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace atomic_io
