// The temporaries the program is writing, known where a signal handler can remove them.
//
// A program ended by a signal leaves no half-written temporary behind: for every signal
// whose default action ends the program (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
// SIGALRM, SIGUSR1, SIGXCPU, SIGXFSZ, a fault such as SIGSEGV, a real-time signal ...)
// the handler unlinks every registered path, puts the signal's default action back and
// raises it again. Only SIGKILL, which no handler sees, can leave a temporary. A
// program with handlers of its own for those signals calls remove_temporaries() from
// them.
#pragma once

#include <signal.h>

namespace atomic_io {

// Registers `path`, which must stay valid and unchanged until it is unregistered.
// Returns its slot, or -1 with errno ENOMEM when no room can be made for it.
int register_temporary(const char* path);
// Forgets the path in `slot` (a slot of -1 is ignored).
void unregister_temporary(int slot);

// Unlinks every registered temporary and forgets it. Async-signal-safe.
void remove_temporaries() noexcept;

// Handlers that remove the temporaries for every signal that ends the program,
// installed only where the signal's action is still the default: an ignored signal
// stays ignored (nohup, a background job), and a handler of the program's own stays in
// place. Installing them again does nothing.
void install_cleanup_handlers();

// Holds back the signals that come from outside (all of those above but the faults a
// program's own instructions raise) for its lifetime, so that a temporary is never
// there without being registered (nor registered after it was renamed away).
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace atomic_io
