#include "atomic/temporaries.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

namespace atomic_io {

namespace {

// Blocks of slots, each a plain pointer in a lock-free atomic. The first is set up
// before main runs; more are chained on when it is full and never freed: the signal
// handler reads them at any moment, even while static objects are being destroyed.
constexpr int block_slots = 256;
struct Block {
  std::atomic<const char*> slots[block_slots];
  std::atomic<Block*> next;
};
constinit Block first_block = {};
static_assert(std::atomic<const char*>::is_always_lock_free);
static_assert(std::atomic<Block*>::is_always_lock_free);

// The signals whose default action ends the program, but the real-time ones (numbered
// at run time) and SIGKILL, which no handler can catch.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The faults raised by the program's own instructions. Held back, one would end the
// program at once, with no handler run: they are never held.
bool is_fault(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGTRAP ||
         sig == SIGSYS;
}

template <typename F>
void for_each_ending_signal(F f) {
  for (int sig : ending_signals) f(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) f(sig);
}

void on_signal(int sig) {
  remove_temporaries();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered, with its default action, once the handler returns
}

// The signals held back while the registry and the files disagree.
sigset_t held_set() {
  sigset_t set;
  sigemptyset(&set);
  for_each_ending_signal([&set](int sig) {
    if (!is_fault(sig)) sigaddset(&set, sig);
  });
  return set;
}

}  // namespace

int register_temporary(const char* path) {
  int base = 0;
  for (Block* block = &first_block;; base += block_slots) {
    for (int i = 0; i < block_slots; ++i) {
      const char* expected = nullptr;
      if (block->slots[i].compare_exchange_strong(expected, path)) return base + i;
    }
    Block* next = block->next.load();
    if (next == nullptr) {
      Block* made = new (std::nothrow) Block{};
      if (made == nullptr) {
        errno = ENOMEM;
        return -1;
      }
      // Another thread may have chained one on meanwhile: then that one is used.
      if (block->next.compare_exchange_strong(next, made)) {
        next = made;
      } else {
        delete made;
      }
    }
    block = next;
  }
}

void unregister_temporary(int slot) {
  if (slot < 0) return;
  Block* block = &first_block;
  for (; slot >= block_slots && block != nullptr; slot -= block_slots) block = block->next.load();
  if (block != nullptr) block->slots[slot].store(nullptr);
}

void remove_temporaries() noexcept {
  const int saved_errno = errno;
  for (Block* block = &first_block; block != nullptr; block = block->next.load()) {
    for (auto& slot : block->slots) {
      if (const char* path = slot.exchange(nullptr)) unlink(path);
    }
  }
  errno = saved_errno;
}

void install_cleanup_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // One handler runs at a time: a second signal waits until the first has removed the
  // temporaries and ended the program.
  const sigset_t during = held_set();
  for_each_ending_signal([&during](int sig) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO) != 0) {
      return;
    }
    struct sigaction sa = {};
    sa.sa_handler = on_signal;
    sa.sa_mask = during;
    sigaction(sig, &sa, nullptr);
  });
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = held_set();
  pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace atomic_io
