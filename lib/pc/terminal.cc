// The terminal back end: the 80 x 25 text screen drawn on the controlling terminal, and
// keys read from it as the PC keyboard gives them.
//
// Screen: the 25 rows are the terminal's bottom 25 lines, code page 437 is shown as
// UTF-8 and attributes become ANSI colours. A shadow of the cells the terminal shows
// lets each draw send only what changed, in one write.
//
// Keys: the terminal's byte stream is decoded by libtermkey into keys, which are mapped
// onto the PC keyboard's (character code, scan code) pairs, US layout. The terminal is
// read here and the bytes are handed to the decoder, so that the decoder never writes
// to the terminal nor changes its mode: everything done to the terminal is undone by
// restore() with a fixed sequence of bytes and the saved mode.
#include "pc/terminal.h"

#include <fcntl.h>
#include <iconv.h>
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

namespace {

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;
constexpr int screen_cells = screen_rows * screen_cols;

// ---------------------------------------------------------------------------------------
// Code page 437 and Unicode

// The glyphs the PC shows for the control codes 1 to 31 (0 is an empty cell).
constexpr char32_t control_glyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
constexpr char32_t house_glyph = U'\u2302';  // 0x7F

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// The character of the upper half of code page 437 (0x80 to 0xFF), through the host's
// character set converter; 0 when it has no such code page.
char32_t upper_half_char(iconv_t cd, uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* in_p = in;
  size_t in_left = 1;
  char* out_p = reinterpret_cast<char*>(out);
  size_t out_left = sizeof out;
  if (iconv(cd, &in_p, &in_left, &out_p, &out_left) == static_cast<size_t>(-1) || out_left != 0) {
    return 0;
  }
  return static_cast<char32_t>(out[0]) | static_cast<char32_t>(out[1]) << 8 |
         static_cast<char32_t>(out[2]) << 16 | static_cast<char32_t>(out[3]) << 24;
}

struct CodePage {
  std::array<char32_t, 256> unicode{};  // what each byte shows
  std::array<std::string, 256> shown;   // the same as UTF-8

  CodePage() {
    for (int b = 0; b < 32; ++b) unicode[b] = control_glyphs[b];
    for (int b = 32; b < 127; ++b) unicode[b] = static_cast<char32_t>(b);
    unicode[127] = house_glyph;
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    for (int b = 128; b < 256; ++b) {
      char32_t c = cd == reinterpret_cast<iconv_t>(-1) ? 0 : upper_half_char(cd, uint8_t(b));
      unicode[b] = c != 0 ? c : U'?';
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    for (int b = 0; b < 256; ++b) shown[b] = utf8(unicode[b]);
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
// Colours

// ANSI colour numbers of the PC's colours 0 to 7 (black, blue, green, cyan, red,
// magenta, brown, light grey).
constexpr int ansi_colour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameters that take the terminal from attribute `from` to `to`; `from` -1
// means unknown, and then everything is set from the defaults.
std::string sgr_change(int from, uint8_t to) {
  std::string params;
  auto add = [&params](int p) {
    if (!params.empty()) params += ';';
    params += std::to_string(p);
  };
  const int fg = to & 0x0F;
  const int bg = (to >> 4) & 0x07;
  const bool blink = to & 0x80;
  if (from < 0) add(0);
  if (from < 0 || (from & 0x0F) != fg) {
    add(((fg & 8) ? 90 : 30) + ansi_colour[fg & 7]);
  }
  if (from < 0 || ((from >> 4) & 0x07) != bg) add(40 + ansi_colour[bg]);
  if (from < 0 ? blink : ((from & 0x80) != 0) != blink) add(blink ? 5 : 25);
  return "\x1b[" + params + "m";
}

// ---------------------------------------------------------------------------------------
// The terminal

// Given back at the end: colours reset, the cursor on the last line, then a line feed
// so that the shell starts on a fresh line below the status row.
constexpr char restore_drawn[] = "\x1b[0m\x1b[999;1H\r\n";
constexpr char restore_undrawn[] = "\x1b[0m";

// Pushes what the screen showed into the scrollback, so the first drawing does not
// paint over the lines above the command that started the program.
constexpr int room_lines = screen_rows - 1;

void write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    data += w;
    n -= static_cast<size_t>(w);
  }
}

class HostTerminal final : public Terminal {
 public:
  HostTerminal(int fd, const termios& original, TermKey* keys)
      : fd_(fd), original_(original), keys_(keys) {
    shadow_.fill(-1);
  }

  ~HostTerminal() override {
    restore();
    termkey_destroy(keys_);
    ::close(fd_);
  }

  void draw(const uint8_t* vram, int cursor_row, int cursor_col) override;
  bool read_key(uint8_t* character, uint8_t* scan, bool wait) override;
  void bell() override { write_all(fd_, "\a", 1); }
  void restore() override;

 private:
  void query_size();
  void move_to(int line, int col);
  bool take_input(int timeout_ms);

  int fd_;
  termios original_;
  TermKey* keys_;

  // What the terminal shows of the 80 x 25 cells: character | attribute << 8, or -1
  // for a cell not known to show anything in particular.
  std::array<int, screen_cells> shadow_{};
  int lines_ = screen_rows;  // the terminal's size
  int columns_ = screen_cols;
  int out_line_ = -1;  // where the terminal's cursor is while a draw is built
  int out_col_ = -1;
  int cursor_line_ = -1;  // where the last draw left the terminal's cursor
  int cursor_col_ = -1;
  std::string out_;

  // When bytes of an unfinished escape sequence arrived; after the decoder's wait time
  // they are taken as they stand (a lone Esc is the Esc key).
  std::optional<std::chrono::steady_clock::time_point> partial_since_;
  bool lost_ = false;  // the terminal can no longer be read

  volatile sig_atomic_t drawn_ = 0;  // anything sent yet
  volatile sig_atomic_t restored_ = 0;
};

void HostTerminal::query_size() {
  winsize ws{};
  int lines = screen_rows;
  int columns = screen_cols;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    lines = ws.ws_row;
    columns = ws.ws_col;
  }
  if (lines != lines_ || columns != columns_) {
    // The terminal has moved its lines about: nothing it shows is known any more.
    lines_ = lines;
    columns_ = columns;
    shadow_.fill(-1);
    cursor_line_ = -1;
  }
}

void HostTerminal::move_to(int line, int col) {
  if (line == out_line_ && col == out_col_) return;
  if (line == out_line_ && col > out_col_ && out_col_ >= 0) {
    const int ahead = col - out_col_;
    out_ += "\x1b[";
    if (ahead > 1) out_ += std::to_string(ahead);
    out_ += 'C';
  } else {
    out_ += "\x1b[" + std::to_string(line + 1) + ';' + std::to_string(col + 1) + 'H';
  }
  out_line_ = line;
  out_col_ = col;
}

void HostTerminal::draw(const uint8_t* vram, int cursor_row, int cursor_col) {
  if (restored_) return;
  query_size();
  out_.clear();
  if (!drawn_) out_.append(static_cast<size_t>(room_lines), '\n');
  // Other output may have reached the terminal since the last draw, so its cursor and
  // colours are set afresh before the first cell.
  out_line_ = -1;
  out_col_ = -1;
  int attr = -1;
  const int top = lines_ - screen_rows;  // the terminal line of row 0
  const int shown_cols = columns_ < screen_cols ? columns_ : screen_cols;
  for (int row = 0; row < screen_rows; ++row) {
    const int line = top + row;
    if (line < 0) continue;
    for (int col = 0; col < shown_cols; ++col) {
      const int cell = row * screen_cols + col;
      const uint8_t ch = vram[cell * 2];
      const uint8_t at = vram[cell * 2 + 1];
      const int value = ch | at << 8;
      if (shadow_[cell] == value) continue;
      move_to(line, col);
      if (attr != at) {
        out_ += sgr_change(attr, at);
        attr = at;
      }
      out_ += code_page().shown[ch];
      shadow_[cell] = value;
      // At the last column the terminal holds the cursor there until the next
      // character; its place is then not known.
      if (++out_col_ >= columns_) out_line_ = out_col_ = -1;
    }
  }
  int line = top + cursor_row;
  if (line < 0) line = 0;
  int col = cursor_col < columns_ ? cursor_col : columns_ - 1;
  if (!out_.empty() || line != cursor_line_ || col != cursor_col_) {
    out_line_ = out_col_ = -1;  // always an absolute move: it costs little here
    move_to(line, col);
    cursor_line_ = line;
    cursor_col_ = col;
    drawn_ = 1;  // set first: a signal during the write still ends below the status row
    write_all(fd_, out_.data(), out_.size());
  }
}

// Waits up to `timeout_ms` (-1: for ever) for bytes from the terminal and gives them to
// the decoder. False when none came.
bool HostTerminal::take_input(int timeout_ms) {
  pollfd p{fd_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeout_ms);
  if (ready <= 0) return false;
  char buf[256];
  size_t room = termkey_get_buffer_remaining(keys_);
  if (room > sizeof buf) room = sizeof buf;
  if (room == 0) return false;
  const ssize_t n = ::read(fd_, buf, room);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
  if (n <= 0) {
    lost_ = true;
    return false;
  }
  termkey_push_bytes(keys_, buf, static_cast<size_t>(n));
  return true;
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
        if (take_input(wait ? static_cast<int>(left) : 0)) continue;
        if (!wait) return false;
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
    if (!take_input(wait ? -1 : 0) && !wait) return false;
  }
}

void HostTerminal::restore() {
  if (restored_) return;
  restored_ = 1;
  const int saved_errno = errno;  // may run in a signal handler
  if (drawn_) {
    write_all(fd_, restore_drawn, sizeof restore_drawn - 1);
  } else {
    write_all(fd_, restore_undrawn, sizeof restore_undrawn - 1);
  }
  tcsetattr(fd_, TCSANOW, &original_);
  errno = saved_errno;
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open() {
  const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return nullptr;
  termios original{};
  if (tcgetattr(fd, &original) != 0) {
    ::close(fd);
    return nullptr;
  }
  // The decoder is given the terminal's type to know its key sequences, but not the
  // terminal itself: input reaches it through termkey_push_bytes.
  const char* type = std::getenv("TERM");
  TermKey* keys =
      termkey_new_abstract(type != nullptr && *type != '\0' ? type : "xterm", TERMKEY_FLAG_UTF8);
  if (keys == nullptr) {
    ::close(fd);
    return nullptr;
  }
  code_page();  // built now rather than in the middle of the first draw

  // Keys one at a time, unechoed, with no translation of CR; Ctrl+C still interrupts,
  // while Ctrl+Z and Ctrl+\ come through as keys like the PC's.
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  if (tcsetattr(fd, TCSANOW, &raw) != 0) {
    termkey_destroy(keys);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HostTerminal>(fd, original, keys);
}
