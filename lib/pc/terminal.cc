// The terminal back end: the status row of the 80 x 25 text screen shown as the
// terminal's current line, and keys read from the terminal as the PC keyboard gives them.
//
// Status line: the row is drawn where the terminal's cursor is, cut to the terminal's
// width, code page 437 shown as UTF-8 and attributes as colours, all sent as the
// terminal's description says, in one write. Nothing else of the screen is drawn, so
// the terminal's lines above and its scrollback hold only what the shell and the
// program wrote there as lines. Other output takes the status line away first.
//
// Keys: the terminal's byte stream is decoded by libtermkey into keys, which are mapped
// onto the PC keyboard's (character code, scan code) pairs, US layout. The terminal is
// read here and the bytes are handed to the decoder, so that the decoder never writes
// to the terminal nor changes its mode: everything done to the terminal is undone by
// restore() with bytes prepared beforehand and the saved mode. A key wait sleeps in
// poll() on the terminal and on a pipe that a change of size or a continue writes to.
//
// Job control: a stop asked for with SIGTSTP gives the terminal back as at exit before
// the process stops. After any stop (SIGSTOP too) the shell or whoever else had the
// terminal may have changed its mode and written over the status line, so on SIGCONT
// the terminal is taken again and the status line shown afresh, at the next draw; a key
// wait is woken for it.
#include "pc/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <termkey.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pc/encoding.h"
#include "pc/terminfo.h"

namespace {

constexpr int screen_cols = 80;

// ---------------------------------------------------------------------------------------
// Code page 437 and Unicode

// The glyphs the PC shows for the control codes 1 to 31 (0 is an empty cell).
constexpr char32_t control_glyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t house_glyph = U'\u2302';  // 0x7F

struct CodePage {
  std::array<char32_t, 256> unicode{};  // what each byte shows
  std::array<std::string, 256> shown;   // the same as UTF-8

  CodePage() {
    for (int b = 0; b < 32; ++b) unicode[b] = control_glyphs[b];
    for (int b = 32; b < 127; ++b) unicode[b] = static_cast<char32_t>(b);
    unicode[127] = house_glyph;
    for (int b = 128; b < 256; ++b) unicode[b] = cp437_upper_half(static_cast<uint8_t>(b));
    for (int b = 0; b < 256; ++b) shown[b] = utf8_of(unicode[b]);
  }

  // The code page 437 byte a typed character is stored as: the character itself for
  // printable ASCII, its upper-half byte for the characters the code page has there.
  std::optional<uint8_t> byte_of(char32_t c) const {
    if (c >= 0x20 && c < 0x7F) return static_cast<uint8_t>(c);
    for (int b = 128; b < 256; ++b) {
      if (unicode[b] == c && c != U'?') return static_cast<uint8_t>(b);
    }
    return std::nullopt;
  }
};

const CodePage& code_page() {
  static const CodePage table;
  return table;
}

// ---------------------------------------------------------------------------------------
// The PC keyboard

struct PcKey {
  uint8_t character;
  uint8_t scan;
};

// Scan codes of the printable keys, US layout: each row of the keyboard, unshifted and
// shifted, with the scan code of its first key; the keys of a row are numbered on.
struct KeyRow {
  std::string_view keys;
  uint8_t first_scan;
};
constexpr KeyRow key_rows[] = {
    {"1234567890-=", 0x02}, {"!@#$%^&*()_+", 0x02}, {"qwertyuiop[]", 0x10},
    {"QWERTYUIOP{}", 0x10}, {"asdfghjkl;'`", 0x1E}, {"ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", 0x2B}, {"|ZXCVBNM<>?", 0x2B},  {" ", 0x39},
};

uint8_t scan_of(char32_t c) {
  for (const KeyRow& row : key_rows) {
    for (size_t i = 0; i < row.keys.size(); ++i) {
      if (static_cast<char32_t>(static_cast<unsigned char>(row.keys[i])) == c) {
        return static_cast<uint8_t>(row.first_scan + i);
      }
    }
  }
  return 0;
}

bool is_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char32_t lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Alt with a letter, a digit, '-' or '=': character 0 and the key's own code (letters) or
// the codes 0x78 to 0x83 the PC gives the top row with Alt.
std::optional<PcKey> alt_key(char32_t c) {
  if (is_letter(c)) return PcKey{0, scan_of(lower(c))};
  if (c >= '1' && c <= '9') return PcKey{0, static_cast<uint8_t>(0x78 + (c - '1'))};
  if (c == '0') return PcKey{0, 0x81};
  if (c == '-') return PcKey{0, 0x82};
  if (c == '=') return PcKey{0, 0x83};
  return std::nullopt;
}

// Ctrl with a letter gives the control codes 1 to 26; a few other keys have control
// codes of their own. (Ctrl+H, I, M and [ arrive as Backspace, Tab, Enter and Esc.)
std::optional<PcKey> ctrl_key(char32_t c) {
  if (is_letter(c)) {
    c = lower(c);
    return PcKey{static_cast<uint8_t>(c - 'a' + 1), scan_of(c)};
  }
  switch (c) {
    case '\\':
      return PcKey{0x1C, 0x2B};
    case ']':
      return PcKey{0x1D, 0x1B};
    case '^':
    case '6':
      return PcKey{0x1E, 0x07};
    case '_':
    case '-':
      return PcKey{0x1F, 0x0C};
    case ' ':
    case '@':
    case '2':
      return PcKey{0, 0x03};
    default:
      return std::nullopt;
  }
}

std::optional<PcKey> character_key(long codepoint, int mods) {
  if (codepoint < 0) return std::nullopt;
  const auto c = static_cast<char32_t>(codepoint);
  if (mods & TERMKEY_KEYMOD_CTRL) return ctrl_key(c);
  if (mods & TERMKEY_KEYMOD_ALT) return alt_key(c);
  if (c < 0x80) {
    const uint8_t scan = scan_of(c);
    if (scan == 0) return std::nullopt;
    return PcKey{static_cast<uint8_t>(c), scan};
  }
  // Characters typed beyond ASCII come as the PC gives characters typed with Alt and
  // the keypad: the code page 437 byte with scan code 0.
  if (auto byte = code_page().byte_of(c)) return PcKey{*byte, 0};
  return std::nullopt;
}

// The cursor and editing keys: their scan code alone, and with Ctrl where the PC has one.
struct EditingKey {
  TermKeySym sym;
  uint8_t scan;
  uint8_t ctrl_scan;  // 0: the key gives nothing with Ctrl
};
constexpr EditingKey editing_keys[] = {
    {TERMKEY_SYM_UP, 0x48, 0},        {TERMKEY_SYM_DOWN, 0x50, 0},
    {TERMKEY_SYM_LEFT, 0x4B, 0x73},   {TERMKEY_SYM_RIGHT, 0x4D, 0x74},
    {TERMKEY_SYM_HOME, 0x47, 0x77},   {TERMKEY_SYM_FIND, 0x47, 0x77},
    {TERMKEY_SYM_END, 0x4F, 0x75},    {TERMKEY_SYM_SELECT, 0x4F, 0x75},
    {TERMKEY_SYM_PAGEUP, 0x49, 0x84}, {TERMKEY_SYM_PAGEDOWN, 0x51, 0x76},
    {TERMKEY_SYM_INSERT, 0x52, 0},    {TERMKEY_SYM_DELETE, 0x53, 0},
};

// The numeric keypad with Num Lock on: the character and the keypad key's scan code.
struct KeypadKey {
  TermKeySym sym;
  uint8_t character;
  uint8_t scan;
};
constexpr KeypadKey keypad_keys[] = {
    {TERMKEY_SYM_KP0, '0', 0x52},      {TERMKEY_SYM_KP1, '1', 0x4F},
    {TERMKEY_SYM_KP2, '2', 0x50},      {TERMKEY_SYM_KP3, '3', 0x51},
    {TERMKEY_SYM_KP4, '4', 0x4B},      {TERMKEY_SYM_KP5, '5', 0x4C},
    {TERMKEY_SYM_KP6, '6', 0x4D},      {TERMKEY_SYM_KP7, '7', 0x47},
    {TERMKEY_SYM_KP8, '8', 0x48},      {TERMKEY_SYM_KP9, '9', 0x49},
    {TERMKEY_SYM_KPPERIOD, '.', 0x53}, {TERMKEY_SYM_KPCOMMA, '.', 0x53},
    {TERMKEY_SYM_KPPLUS, '+', 0x4E},   {TERMKEY_SYM_KPMINUS, '-', 0x4A},
    {TERMKEY_SYM_KPMULT, '*', 0x37},   {TERMKEY_SYM_KPDIV, '/', 0x35},
    {TERMKEY_SYM_KPENTER, 13, 0x1C},
};

std::optional<PcKey> symbol_key(TermKeySym sym, int mods) {
  const bool ctrl = mods & TERMKEY_KEYMOD_CTRL;
  const bool alt = mods & TERMKEY_KEYMOD_ALT;
  switch (sym) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL:
      return PcKey{static_cast<uint8_t>(ctrl ? 0x7F : 8), 0x0E};
    case TERMKEY_SYM_TAB:
      if (mods & TERMKEY_KEYMOD_SHIFT) return PcKey{0, 0x0F};
      return PcKey{9, 0x0F};
    case TERMKEY_SYM_ENTER:
      return PcKey{static_cast<uint8_t>(ctrl ? 10 : 13), 0x1C};
    case TERMKEY_SYM_ESCAPE:  // Esc pressed twice in a row arrives as Alt+Esc
      return PcKey{27, 0x01};
    case TERMKEY_SYM_SPACE:
      return PcKey{' ', 0x39};
    default:
      break;
  }
  for (const EditingKey& k : editing_keys) {
    if (k.sym != sym) continue;
    if (alt) return std::nullopt;
    if (!ctrl) return PcKey{0, k.scan};
    if (k.ctrl_scan == 0) return std::nullopt;
    return PcKey{0, k.ctrl_scan};
  }
  for (const KeypadKey& k : keypad_keys) {
    if (k.sym == sym && !ctrl && !alt) return PcKey{k.character, k.scan};
  }
  return std::nullopt;
}

// F1 to F10 alone and with Shift, Ctrl or Alt; F11 and F12 as the enhanced keyboard
// gives them. Terminals that send Shift+F1 to F12 as F13 to F24 get the same.
std::optional<PcKey> function_key(int number, int mods) {
  if (number >= 13 && number <= 24 && mods == 0) {
    number -= 12;
    mods = TERMKEY_KEYMOD_SHIFT;
  }
  if (number < 1 || number > 12) return std::nullopt;
  int group = 0;  // 0 alone, 1 Shift, 2 Ctrl, 3 Alt
  if (mods & TERMKEY_KEYMOD_ALT) {
    group = 3;
  } else if (mods & TERMKEY_KEYMOD_CTRL) {
    group = 2;
  } else if (mods & TERMKEY_KEYMOD_SHIFT) {
    group = 1;
  }
  if (number <= 10) {
    constexpr uint8_t f1_scan[4] = {0x3B, 0x54, 0x5E, 0x68};
    return PcKey{0, static_cast<uint8_t>(f1_scan[group] + number - 1)};
  }
  constexpr uint8_t f11_scan[4] = {0x85, 0x87, 0x89, 0x8B};
  return PcKey{0, static_cast<uint8_t>(f11_scan[group] + number - 11)};
}

// The PC key for a decoded terminal key; nothing for keys the PC keyboard does not have.
std::optional<PcKey> pc_key(const TermKeyKey& key) {
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE:
      return character_key(key.code.codepoint, key.modifiers);
    case TERMKEY_TYPE_KEYSYM:
      return symbol_key(key.code.sym, key.modifiers);
    case TERMKEY_TYPE_FUNCTION:
      return function_key(key.code.number, key.modifiers);
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------
// The terminal

// A change of the terminal's size and a continue after a stop wake a key wait through
// this pipe; the next draw asks for the new size, or takes the terminal again.
int g_wake_write = -1;
volatile sig_atomic_t g_resized = 1;
volatile sig_atomic_t g_continued = 0;

void wake_key_wait() {
  if (g_wake_write >= 0) {
    const char byte = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(g_wake_write, &byte, 1);
  }
}

void on_resize(int) {
  const int saved_errno = errno;
  g_resized = 1;
  wake_key_wait();
  errno = saved_errno;
}

void on_continue(int) {
  const int saved_errno = errno;
  g_continued = 1;
  wake_key_wait();
  errno = saved_errno;
}

void write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

// True when descriptor `fd` is the controlling terminal (/dev/tty names it, so the two
// descriptors cannot be compared by their files).
bool is_controlling_terminal(int fd) { return isatty(fd) == 1 && tcgetsid(fd) == getsid(0); }

// SIGTTOU held back for the moment of a change of the terminal's mode: a process that
// has just left the foreground then gets on rather than being stopped.
class NoStopForMode {
 public:
  NoStopForMode() {
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGTTOU);
    sigprocmask(SIG_BLOCK, &block, &saved_);
  }
  ~NoStopForMode() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  NoStopForMode(const NoStopForMode&) = delete;
  NoStopForMode& operator=(const NoStopForMode&) = delete;

 private:
  sigset_t saved_;
};

enum class Input { bytes, none, woken };

void stop_handling_signals();

class HostTerminal final : public Terminal {
 public:
  HostTerminal(int fd, pid_t group, const termios& original, const termios& raw, TermKey* keys,
               TerminalCaps caps, int wake_read)
      : fd_(fd),
        group_(group),
        original_(original),
        raw_(raw),
        keys_(keys),
        caps_(std::move(caps)),
        wake_read_(wake_read),
        // Default colours first: a signal may have cut a status line short in its colours.
        lift_bytes_(caps_.normal() + "\r" + caps_.clear_to_eol()) {}

  ~HostTerminal() override {
    restore();
    stop_handling_signals();
    if (g_wake_write >= 0) ::close(g_wake_write);
    g_wake_write = -1;
    ::close(wake_read_);
    termkey_destroy(keys_);
    ::close(fd_);
  }

  bool in_foreground() const override { return tcgetpgrp(fd_) == group_; }
  bool is(int fd) const override { return is_controlling_terminal(fd); }
  void show_status(const uint8_t* row, int cursor_col) override;
  void lift() override;
  bool read_key(uint8_t* character, uint8_t* scan, bool wait) override;
  void bell() override { write_all(fd_, caps_.beep().data(), caps_.beep().size()); }
  void restore() override;

  // Before a stop asked for with SIGTSTP, in its signal handler: the terminal given
  // back as restore() does, to be taken again by resume() once the process goes on.
  void suspend();

 private:
  // At the draw after a continue: the terminal back in the mode keys are read in, when
  // the process is in its foreground, and the status line shown afresh.
  void resume();
  Input take_input(int timeout_ms);

  int fd_;
  pid_t group_;
  termios original_;
  termios raw_;  // the mode keys are read in
  TermKey* keys_;
  TerminalCaps caps_;
  int wake_read_;
  int columns_ = 80;  // the terminal's width, asked again after a change of size

  // Back to the start of the line, cleared in the default colours. Kept where a signal
  // handler can read it.
  const std::string lift_bytes_;
  std::string status_line_;  // the bytes that showed the status line last

  // When bytes of an unfinished escape sequence arrived; after the decoder's wait time
  // they are taken as they stand (a lone Esc is the Esc key).
  std::optional<std::chrono::steady_clock::time_point> partial_since_;
  bool lost_ = false;  // the terminal can no longer be read

  volatile sig_atomic_t status_shown_ = 0;
  volatile sig_atomic_t restored_ = 0;
  volatile sig_atomic_t suspended_ = 0;  // restored for a stop, not for good
};

// The terminal the stop handler gives back.
HostTerminal* volatile g_host = nullptr;

// SIGTSTP: the terminal given back, then the process stopped as the signal's default
// action does, so that the shell sees the stop it asked for. Once it goes on (or at
// once, where the system drops the stop: a process group without a shell to continue
// it), the terminal is taken again at the next draw.
void on_stop_request(int) {
  const int saved_errno = errno;
  if (HostTerminal* t = g_host) t->suspend();
  struct sigaction default_action;
  std::memset(&default_action, 0, sizeof default_action);
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction handler;
  sigaction(SIGTSTP, &default_action, &handler);
  // The signal is blocked while its handler runs: raised now, it is delivered (and the
  // process stopped) as soon as the block is lifted.
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t mask;
  raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, &mask);
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  sigaction(SIGTSTP, &handler, nullptr);
  g_continued = 1;
  wake_key_wait();
  errno = saved_errno;
}

void stop_handling_signals() {
  g_host = nullptr;
  signal(SIGWINCH, SIG_DFL);
  signal(SIGCONT, SIG_DFL);
  struct sigaction current;
  if (sigaction(SIGTSTP, nullptr, &current) == 0 && current.sa_handler == on_stop_request) {
    signal(SIGTSTP, SIG_DFL);
  }
}

// The status row up to the column before the last (a character there would wrap the
// line), then the cursor put at the hardware cursor's column.
void HostTerminal::show_status(const uint8_t* row, int cursor_col) {
  if (g_continued) resume();
  if (restored_) return;
  if (g_resized) {
    g_resized = 0;
    winsize ws{};
    if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) columns_ = ws.ws_col;
    status_shown_ = 0;  // the terminal may have moved its lines about
  }
  const int width = columns_ - 1 < screen_cols ? columns_ - 1 : screen_cols;
  int end = width;  // blanks in normal text at the end are left to the line clearing
  while (end > 0 && (row[(end - 1) * 2] == ' ' || row[(end - 1) * 2] == 0) &&
         (row[(end - 1) * 2 + 1] & 0x7F) == 0x07) {
    --end;
  }
  std::string line = "\r";
  int attr = -1;
  for (int col = 0; col < end; ++col) {
    const uint8_t at = row[col * 2 + 1];
    if (at != attr) {
      line += caps_.attr(at);
      attr = at;
    }
    line += code_page().shown[row[col * 2]];
  }
  line += caps_.normal() + caps_.clear_to_eol() + '\r';
  const int col = cursor_col < width ? cursor_col : width;
  if (col > 0) line += caps_.right(col);
  if (status_shown_ && line == status_line_) return;
  status_line_ = line;
  status_shown_ = 1;
  write_all(fd_, line.data(), line.size());
}

void HostTerminal::lift() {
  if (!status_shown_ || restored_) return;
  status_shown_ = 0;
  write_all(fd_, lift_bytes_.data(), lift_bytes_.size());
}

// Sleeps up to `timeout_ms` (-1: for ever) until bytes come from the terminal, which go
// to the decoder, or the wait is woken by a change of size or a signal.
Input HostTerminal::take_input(int timeout_ms) {
  pollfd p[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
  const int ready = ::poll(p, 2, timeout_ms);
  if (ready < 0) return errno == EINTR ? Input::woken : Input::none;
  if (ready == 0) return Input::none;
  if (p[1].revents != 0) {
    char drain[64];
    while (::read(wake_read_, drain, sizeof drain) > 0) {
    }
    if (p[0].revents == 0) return Input::woken;
  }
  char buf[256];
  size_t room = termkey_get_buffer_remaining(keys_);
  if (room > sizeof buf) room = sizeof buf;
  if (room == 0) return Input::none;
  const ssize_t n = ::read(fd_, buf, room);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Input::woken;
  if (n <= 0) {
    lost_ = true;
    return Input::none;
  }
  termkey_push_bytes(keys_, buf, static_cast<size_t>(n));
  return Input::bytes;
}

bool HostTerminal::read_key(uint8_t* character, uint8_t* scan, bool wait) {
  using Clock = std::chrono::steady_clock;
  for (;;) {
    TermKeyKey key;
    TermKeyResult result = termkey_getkey(keys_, &key);
    if (result == TERMKEY_RES_AGAIN) {
      if (!partial_since_) partial_since_ = Clock::now();
      const auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *partial_since_);
      const long left = termkey_get_waittime(keys_) - waited.count();
      if (left <= 0 || lost_) {
        result = termkey_getkey_force(keys_, &key);
      } else {
        const Input in = take_input(wait ? static_cast<int>(left) : 0);
        if (in == Input::bytes) continue;
        if (!wait || in == Input::woken) return false;
        continue;
      }
    }
    if (result == TERMKEY_RES_KEY) {
      partial_since_.reset();
      if (const auto pc = pc_key(key)) {
        *character = pc->character;
        *scan = pc->scan;
        return true;
      }
      continue;  // a key the PC keyboard does not have
    }
    partial_since_.reset();
    if (lost_) {
      // No keyboard any more: as with none at all, every wait ends with Esc.
      *character = 27;
      *scan = 0x01;
      return true;
    }
    const Input in = take_input(wait ? -1 : 0);
    if (in == Input::bytes) continue;
    if (!wait || in == Input::woken) return false;
  }
}

void HostTerminal::suspend() {
  if (restored_) return;
  restore();
  suspended_ = 1;
}

void HostTerminal::resume() {
  g_continued = 0;
  if (restored_ && !suspended_) return;  // given back for good
  // In the background (continued with `bg`) the terminal is not this process's: the
  // machine goes on headless.
  if (tcgetpgrp(fd_) != group_) return;
  suspended_ = 0;
  restored_ = 0;
  // Whoever had the terminal meanwhile may have written over the status line.
  status_shown_ = 0;
  {
    NoStopForMode no_stop;
    tcsetattr(fd_, TCSANOW, &raw_);
  }
  g_resized = 1;  // a change of size while stopped
}

void HostTerminal::restore() {
  if (restored_) return;
  restored_ = 1;
  const int saved_errno = errno;  // may run in a signal handler
  if (tcgetpgrp(fd_) == group_) {
    NoStopForMode no_stop;
    if (status_shown_) write_all(fd_, lift_bytes_.data(), lift_bytes_.size());
    status_shown_ = 0;
    tcsetattr(fd_, TCSANOW, &original_);
  }
  errno = saved_errno;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open() {
  // A person answers at the terminal only when standard input and standard error are
  // it: a script that redirected either is run as with --batch, and never waits.
  if (!is_controlling_terminal(0) || !is_controlling_terminal(2)) return nullptr;
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  // A background job leaves the terminal to the foreground: it neither draws nor reads
  // keys, and so is never stopped for either.
  const pid_t group = getpgrp();
  termios original{};
  const char* type = std::getenv("TERM");
  std::optional<TerminalCaps> caps;
  if (tcgetpgrp(fd) != group || tcgetattr(fd, &original) != 0 ||
      !(caps = TerminalCaps::load(type, fd))) {
    ::close(fd);
    return nullptr;
  }
  // The decoder is given the terminal's type to know its key sequences, but not the
  // terminal itself: input reaches it through termkey_push_bytes.
  TermKey* keys = termkey_new_abstract(type, TERMKEY_FLAG_UTF8);
  if (keys == nullptr) {
    ::close(fd);
    return nullptr;
  }
  int wake[2];
  if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) {
    termkey_destroy(keys);
    ::close(fd);
    return nullptr;
  }
  code_page();  // built now rather than in the middle of the first key wait

  // Keys one at a time, unechoed, with no translation of CR; Ctrl+C still interrupts,
  // while Ctrl+Z and Ctrl+\ come through as keys like the PC's.
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  bool raw_set = false;
  {
    NoStopForMode no_stop;
    raw_set = tcgetpgrp(fd) == group && tcsetattr(fd, TCSANOW, &raw) == 0;
  }
  if (!raw_set) {
    ::close(wake[0]);
    ::close(wake[1]);
    termkey_destroy(keys);
    ::close(fd);
    return nullptr;
  }
  g_wake_write = wake[1];
  g_resized = 1;
  g_continued = 0;
  auto terminal =
      std::make_unique<HostTerminal>(fd, group, original, raw, keys, std::move(*caps), wake[0]);
  g_host = terminal.get();
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = on_resize;
  sigaction(SIGWINCH, &sa, nullptr);
  sa.sa_handler = on_continue;
  sigaction(SIGCONT, &sa, nullptr);
  // A process started with stops ignored (by a shell without job control) keeps them so.
  struct sigaction tstp;
  if (sigaction(SIGTSTP, nullptr, &tstp) == 0 && tstp.sa_handler != SIG_IGN) {
    sa.sa_handler = on_stop_request;
    sigaction(SIGTSTP, &sa, nullptr);
  }
  return terminal;
}
