// The machine itself: video memory, ports, the BIOS data area, and the program's start
// and end on the host.
#include "pc/machine.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "atomic/temporaries.h"
#include "cli/visible.h"
#include "pc/state.h"
#include "pc/text_stream.h"

namespace pc_internal {

Machine& machine() {
  static Machine m;
  static bool fresh = true;
  if (fresh) {
    fresh = false;
    for (int i = 0; i < vram_bytes; i += 2) {
      m.vram[i] = ' ';
      m.vram[i + 1] = 7;
    }
  }
  return m;
}

void blank_screen() {
  Machine& m = machine();
  for (int i = 0; i < vram_bytes; i += 2) {
    m.vram[i] = ' ';
    m.vram[i + 1] = 7;
  }
}

}  // namespace pc_internal

using pc_internal::machine;

namespace {

uint16_t shown_segment() { return machine().video_mode == 7 ? 0xB000 : 0xB800; }

// The terminal is put back by the signal handler too, so it is reachable from there.
Terminal* volatile g_terminal = nullptr;

void write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

// The files being written under a temporary name (a contents file) are removed too.
void on_fatal_signal(int sig) {
  atomic_io::remove_temporaries();
  if (Terminal* t = g_terminal) t->restore();
  signal(sig, SIG_DFL);
  raise(sig);
}

// The terminal, while the program may still use it. A process that has left the
// terminal's foreground goes on headless from here, never stopped for the terminal.
Terminal* usable_terminal() {
  auto& m = machine();
  if (!m.terminal) return nullptr;
  if (m.terminal->in_foreground()) return m.terminal.get();
  g_terminal = nullptr;
  m.terminal.reset();
  return nullptr;
}

void keep_standard_descriptor_open(int fd) {
  if (fcntl(fd, F_GETFD) != -1) return;
  int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
  if (opened != -1 && opened != fd) {
    dup2(opened, fd);
    close(opened);
  }
}

}  // namespace

namespace pc_internal {

Terminal* terminal_for_keys() {
  Machine& m = machine();
  Terminal* t = usable_terminal();
  if (t == nullptr) return nullptr;
  // The status line comes below all output so far.
  if (m.stdout_on_terminal) end_stdout_line();
  t->show_status(m.vram + (screen_rows - 1) * screen_cols * 2, m.cursor_col);
  return t;
}

void before_text_output() {
  Machine& m = machine();
  if (m.terminal && m.stdout_on_terminal) m.terminal->lift();
}

void before_message() {
  Terminal* t = usable_terminal();
  if (t == nullptr) return;
  if (machine().stdout_on_terminal) end_stdout_line();
  t->lift();
}

}  // namespace pc_internal

void pc_vram_store(uint16_t segment, uint16_t offset, uint8_t value) {
  if (segment != shown_segment() || offset >= pc_internal::vram_bytes) return;
  machine().vram[offset] = value;
  machine().idle_key_polls = 0;
}

uint8_t pc_vram_load(uint16_t segment, uint16_t offset) {
  if (segment != shown_segment() || offset >= pc_internal::vram_bytes) return 0;
  return machine().vram[offset];
}

uint16_t pc_bios_word(uint16_t segment, uint16_t offset) {
  if (segment == 0x0040 && offset == 0x0063) {
    return machine().video_mode == 7 ? 0x3B4 : 0x3D4;
  }
  return 0;
}

uint8_t pc_in(uint16_t port) {
  auto& m = machine();
  if (port == 0x61) return m.port61;
  if (port == 0x3DA || port == 0x3BA) {
    m.crt_toggle ^= 1;
    return m.crt_toggle;
  }
  return 0xFF;
}

void pc_out(uint16_t port, uint8_t value) {
  auto& m = machine();
  if (port != 0x61) return;  // the timer's divisor needs no keeping: the bell has one pitch
  const bool was_on = (m.port61 & 3) == 3;
  m.port61 = value;
  if (!was_on && (value & 3) == 3) {
    ++m.bells;
    if (Terminal* t = usable_terminal()) t->bell();
  }
}

void pc_busy_loop(uint32_t) {
  // The message that the pause is for is already a line of its own on standard error.
  auto& m = machine();
  ++m.pauses;
  m.idle_key_polls = 0;
}

void pc_start(const char* program_name, bool batch) {
  auto& m = machine();
  m.program = program_name;
  for (int fd = 0; fd <= 2; ++fd) keep_standard_descriptor_open(fd);
  signal(SIGPIPE, SIG_IGN);
  if (!batch) m.terminal = Terminal::open();
  g_terminal = m.terminal.get();
  if (m.terminal) {
    m.stdout_on_terminal = m.terminal->is(1);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_fatal_signal;
    sigemptyset(&sa.sa_mask);
    // Every signal from outside that ends the program gives the terminal back first.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                    SIGVTALRM, SIGPROF}) {
      sigaction(sig, &sa, nullptr);
    }
  }
}

bool pc_terminal() { return machine().terminal != nullptr; }

const char* pc_program_name() { return machine().program.c_str(); }

void pc_report(const char* text) {
  auto& m = machine();
  if (m.testing) {
    m.reports.emplace_back(text);
    return;
  }
  pc_internal::before_message();
  // A control character of a document or a name is shown, never sent as it is.
  std::string line = m.program + ": " + cli::visible(text) + "\n";
  write_all(2, line.data(), line.size());
}

void pc_warn(const char* text) { pc_report(text); }

void pc_exit(int status) {
  if (!dos_stdout().close()) status = 3;
  // A temporary still there at the end was not finished (the run failed on the way to
  // it): it goes, and the file it was to replace stays as it was.
  atomic_io::remove_temporaries();
  // The status line taken away, the terminal's mode given back.
  if (Terminal* t = g_terminal) t->restore();
  g_terminal = nullptr;
  machine().terminal.reset();
  std::exit(status);
}
