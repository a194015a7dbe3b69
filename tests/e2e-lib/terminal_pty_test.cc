// The terminal back end on a pseudo-terminal: the bytes each draw sends, what restore()
// sends, and keys that a terminal multiplexer cannot type.
//
// Each scenario runs in a child process whose controlling terminal is a new 80 x 25
// pseudo-terminal. The child reads what the back end wrote from the master side and
// hands each piece back through a pipe; the checks run in the test process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pc/terminal.h"

namespace {

constexpr int screen_rows = 25;
constexpr int screen_cols = 80;

struct Screen {
  uint8_t vram[screen_rows * screen_cols * 2];
  Screen() {
    for (int i = 0; i < screen_rows * screen_cols; ++i) {
      vram[i * 2] = ' ';
      vram[i * 2 + 1] = 7;
    }
  }
  void put(int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i) {
      const size_t cell = static_cast<size_t>(row * screen_cols + col) + i;
      vram[cell * 2] = static_cast<uint8_t>(text[i]);
      vram[cell * 2 + 1] = attr;
    }
  }
  void put_row(int row, const std::string& text, uint8_t attr) {
    put(row, 0, text + std::string(static_cast<size_t>(screen_cols) - text.size(), ' '), attr);
  }
};

// What the scenario in the child can do besides using the terminal.
struct Child {
  int master;
  int results;

  // Everything the terminal has been sent since the last look.
  std::string sent() const {
    std::string out;
    char buf[4096];
    int timeout_ms = 200;
    for (;;) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, timeout_ms) <= 0) return out;
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<size_t>(n));
      timeout_ms = 20;
    }
  }
  void type(const std::string& bytes) const {
    if (write(master, bytes.data(), bytes.size()) < 0) _exit(3);
  }
  void record(const std::string& s) const {
    const uint32_t n = static_cast<uint32_t>(s.size());
    if (write(results, &n, sizeof n) < 0 || write(results, s.data(), n) < 0) _exit(3);
  }
};

// Runs `body` in a child process whose controlling terminal is a new pseudo-terminal;
// the pieces it recorded.
std::vector<std::string> run_in_pty_child(const std::function<void(const Child&)>& body) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  winsize ws{};
  ws.ws_row = screen_rows;
  ws.ws_col = screen_cols;
  ioctl(master, TIOCSWINSZ, &ws);
  const std::string slave_name = ptsname(master);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};

  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    alarm(20);  // a key that never arrives ends the child rather than the test run
    setsid();
    const int slave = open(slave_name.c_str(), O_RDWR);
    if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(2);
    // Standard input and error are the terminal, as when a person started the program.
    dup2(slave, 0);
    dup2(slave, 2);
    termios mode{};  // the bytes as sent, without line feeds turned into CR LF
    tcgetattr(slave, &mode);
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(slave, TCSANOW, &mode);
    body(Child{master, pipe_fds[1]});
    _exit(0);
  }
  close(pipe_fds[1]);
  std::vector<std::string> records;
  for (;;) {
    uint32_t n = 0;
    if (read(pipe_fds[0], &n, sizeof n) != sizeof n) break;
    std::string s(n, '\0');
    size_t got = 0;
    while (got < n) {
      const ssize_t r = read(pipe_fds[0], s.data() + got, n - got);
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    records.push_back(s);
  }
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "scenario failed";
  return records;
}

// Runs `scenario` with a terminal of type xterm on a new pseudo-terminal.
std::vector<std::string> run_on_pty(const std::function<void(Terminal&, const Child&)>& scenario) {
  return run_in_pty_child([&scenario](const Child& c) {
    setenv("TERM", "xterm", 1);
    auto terminal = Terminal::open();
    if (!terminal) _exit(2);
    scenario(*terminal, c);
  });
}

// The terminal's mode, to see that it was left alone.
std::string mode_of(int fd) {
  termios mode{};
  tcgetattr(fd, &mode);
  return std::string(reinterpret_cast<const char*>(&mode), sizeof mode);
}

// xterm's own strings for the terminal's defaults, and for a move.
const std::string normal = "\x1b(B\x1b[m\x1b[39;49m";
const std::string plain_attributes = "\x1b(B\x1b[m";

TEST(TerminalDraw, SendsOnlyWhatChangedWithFewBytes) {
  const auto sent = run_on_pty([](Terminal& t, const Child& c) {
    Screen s;
    t.draw(s.vram, 24, 0);
    c.record(c.sent());  // 0: the first draw
    t.draw(s.vram, 24, 0);
    c.record(c.sent());  // 1: nothing changed
    s.put_row(24, "Filename: ", 0x07);
    t.draw(s.vram, 24, 10);
    c.record(c.sent());  // 2: a prompt on a blank row
    s.put_row(24, "Help file not available", 0x14);
    t.draw(s.vram, 24, 23);
    c.record(c.sent());  // 3: a message over it
    s.put_row(24, "Filename: abc", 0x07);
    t.draw(s.vram, 24, 13);
    c.record(c.sent());  // 4: the row put back
    s.put(0, 0, std::string("\xCD\x00", 2), 0x8F);
    s.vram[3] = 0x07;
    t.draw(s.vram, 24, 13);
    c.record(c.sent());  // 5: code page 437, bright blinking, and a cell holding 0
  });
  ASSERT_EQ(sent.size(), 6u);

  // The lines above are pushed up out of the way, then all 25 rows are painted.
  EXPECT_EQ(sent[0].substr(0, 25), std::string(24, '\n') + "\x1b");
  // Attribute 7 is drawn in the terminal's default colours.
  EXPECT_NE(sent[0].find("\x1b[1;1H" + normal + " "), std::string::npos);
  EXPECT_EQ(sent[0].find("\x1b[37m"), std::string::npos);
  EXPECT_EQ(sent[0].find("\x1b[40m"), std::string::npos);
  EXPECT_EQ(sent[0].substr(sent[0].size() - 7), "\x1b[25;1H");

  EXPECT_EQ(sent[1], "");
  // The blank after "Filename:" was already there.
  EXPECT_EQ(sent[2], "\x1b[25;1H" + normal + "Filename:\x1b[25;11H");
  EXPECT_EQ(
      sent[3].find("\x1b[25;1H" + plain_attributes + "\x1b[31m\x1b[44mHelp file not available"),
      0u);
  EXPECT_LE(sent[3].size(), 200u);
  EXPECT_LE(sent[4].size(), 200u);
  // Bright on an eight-colour terminal is bold.
  EXPECT_EQ(sent[5], "\x1b[1;1H" + plain_attributes + "\x1b[1m\x1b[37m\x1b[40m\x1b[5m" +
                         "\xE2\x95\x90"  // U+2550, the double horizontal rule
                         + normal + " \x1b[25;14H");
}

TEST(TerminalRestore, ResetsColoursAndEndsOnAFreshLineOnce) {
  const auto sent = run_on_pty([](Terminal& t, const Child& c) {
    Screen s;
    t.draw(s.vram, 24, 0);
    c.sent();
    t.restore();
    c.record(c.sent());
    t.restore();
    c.record(c.sent());
    t.draw(s.vram, 0, 0);  // after the terminal was given back nothing more is drawn
    c.record(c.sent());
  });
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], normal + "\x1b[25;1H\r\n");
  EXPECT_EQ(sent[1], "");
  EXPECT_EQ(sent[2], "");
}

TEST(TerminalKeys, KeysTheMultiplexerCannotType) {
  struct Case {
    const char* name;
    std::string bytes;
    uint8_t character;
    uint8_t scan;
  };
  const std::vector<Case> cases = {
      {"Backspace sent as DEL", "\x7f", 8, 0x0E},
      {"keypad 4, Num Lock on", "\x1bOt", '4', 0x4B},
      {"keypad 5, Num Lock on", "\x1bOu", '5', 0x4C},
      {"Home as Find", "\x1b[1~", 0, 0x47},
      {"Esc pressed twice", "\x1b\x1b", 27, 0x01},
      {"euro sign, not in code page 437, then a",
       "\xE2\x82\xAC"
       "a",
       'a', 0x1E},
      {"bad UTF-8 then b",
       "\xFF"
       "b",
       'b', 0x30},
      {"Ctrl+Up, not on the PC, then c",
       "\x1b[1;5A"
       "c",
       'c', 0x2E},
  };
  const auto got = run_on_pty([&cases](Terminal& t, const Child& c) {
    uint8_t ch = 0;
    uint8_t scan = 0;
    c.record(t.read_key(&ch, &scan, false) ? "key" : "none");
    for (const Case& k : cases) {
      c.type(k.bytes);
      t.read_key(&ch, &scan, true);
      c.record(std::string{static_cast<char>(ch), static_cast<char>(scan)});
    }
  });
  ASSERT_EQ(got.size(), cases.size() + 1);
  EXPECT_EQ(got[0], "none") << "a key without any typed";
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(got[i + 1], (std::string{static_cast<char>(cases[i].character),
                                       static_cast<char>(cases[i].scan)}))
        << cases[i].name;
  }
}

// The terminal cannot serve: nothing is written to it and its mode is left alone.
TEST(TerminalOpen, HeadlessWhereTheTerminalCannotServe) {
  struct Case {
    const char* name;
    const char* term;  // nullptr: TERM unset
    bool background;   // opened from a process group not in the foreground
    bool opens;
    int redirected = -1;  // a standard descriptor a script redirected to /dev/null
  };
  const std::vector<Case> cases = {
      {"TERM unset", nullptr, false, false},
      {"TERM empty", "", false, false},
      {"TERM dumb, no cursor addressing", "dumb", false, false},
      {"TERM unknown", "no-such-terminal-qx", false, false},
      {"a background job", "xterm", true, false},
      // No one is there to answer when a script redirected standard input or error.
      {"standard input redirected", "xterm", false, false, 0},
      {"standard error redirected", "xterm", false, false, 2},
      {"vt100, no colours", "vt100", false, true},
      {"xterm", "xterm", false, true},
  };
  for (const Case& k : cases) {
    const auto got = run_in_pty_child([&k](const Child& c) {
      const int tty = open("/dev/tty", O_RDWR);
      const std::string before = mode_of(tty);
      if (k.redirected >= 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, k.redirected);
      }
      if (k.term != nullptr) {
        setenv("TERM", k.term, 1);
      } else {
        unsetenv("TERM");
      }
      if (k.background) {
        // A process of a group of its own in the same session: a background job.
        const pid_t job = fork();
        if (job == 0) {
          setpgid(0, 0);
          _exit(Terminal::open() ? 1 : 0);
        }
        int status = 0;
        waitpid(job, &status, WUNTRACED);
        c.record(WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "headless" : "opened or stopped");
      } else {
        auto t = Terminal::open();
        c.record(t ? "opened" : "headless");
        if (t) return;
      }
      c.record(c.sent());
      c.record(mode_of(tty) == before ? "mode kept" : "mode changed");
    });
    ASSERT_FALSE(got.empty()) << k.name;
    if (k.opens) {
      EXPECT_EQ(got[0], "opened") << k.name;
      continue;
    }
    ASSERT_EQ(got.size(), 3u) << k.name;
    EXPECT_EQ(got[0], "headless") << k.name;
    EXPECT_EQ(got[1], "") << k.name;
    EXPECT_EQ(got[2], "mode kept") << k.name;
  }
}

// Without colours the message attribute stands out in reverse video, and attribute 7
// is plain text.
TEST(TerminalDraw, TerminalWithoutColours) {
  const auto sent = run_in_pty_child([](const Child& c) {
    setenv("TERM", "vt100", 1);
    auto t = Terminal::open();
    if (!t) _exit(2);
    Screen s;
    t->draw(s.vram, 24, 0);
    c.sent();
    s.put_row(24, "Msg", 0x14);
    t->draw(s.vram, 24, 3);
    c.record(c.sent());
  });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("\x1b[25;1H\x1b[m\x0f\x1b[7mMsg"), 0u) << sent[0];
  EXPECT_EQ(sent[0].find("\x1b[3"), std::string::npos);
  EXPECT_EQ(sent[0].find("\x1b[4"), std::string::npos);
}

// Standard output on the terminal itself: no screen, only the status row as the
// current line, taken away again before other output, and nothing left at the end.
TEST(TerminalLineMode, StatusRowAsTheCurrentLine) {
  const auto sent = run_in_pty_child([](const Child& c) {
    setenv("TERM", "xterm", 1);
    const int slave = open(ptsname(c.master), O_RDWR);
    dup2(slave, 1);
    auto t = Terminal::open();
    if (!t) _exit(2);
    c.record(t->line_mode() ? "line mode" : "screen");
    Screen s;
    s.put_row(23, "banner", 0x07);
    s.put_row(24, "Filename: ab", 0x07);
    t->draw(s.vram, 24, 12);
    c.record(c.sent());
    t->draw(s.vram, 24, 12);
    c.record(c.sent());  // nothing changed
    t->lift();
    c.record(c.sent());
    t->restore();
    c.record(c.sent());
  });
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[0], "line mode");
  EXPECT_EQ(sent[1], "\r" + normal + "Filename: ab" + normal + "\x1b[K\r\x1b[12C");
  EXPECT_EQ(sent[2], "");
  EXPECT_EQ(sent[3], "\r\x1b[K");
  EXPECT_EQ(sent[4], "");
}

// A key wait sleeps until a key comes, and a change of the terminal's size wakes it
// without one; the next draw is made for the new size.
TEST(TerminalKeys, ResizeWakesTheKeyWait) {
  const auto got = run_on_pty([](Terminal& t, const Child& c) {
    Screen s;
    s.put_row(24, "Filename:", 0x07);
    t.draw(s.vram, 24, 9);
    c.sent();
    const pid_t resizer = fork();
    if (resizer == 0) {
      usleep(100000);
      winsize ws{};
      ws.ws_row = 30;
      ws.ws_col = 80;
      ioctl(c.master, TIOCSWINSZ, &ws);
      _exit(0);
    }
    uint8_t ch = 0;
    uint8_t scan = 0;
    c.record(t.read_key(&ch, &scan, true) ? "key" : "woken");
    waitpid(resizer, nullptr, 0);
    t.draw(s.vram, 24, 9);
    c.record(c.sent());
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "woken");
  // All rows again, the status row now on line 30.
  EXPECT_NE(got[1].find("\x1b[30;1HFilename:"), std::string::npos) << got[1];
}

// Job control. The scenario's process leads a session of its own, so the system drops
// the stop that SIGTSTP asks for: the handler gives the terminal back and goes on at
// once, as after a continue. Each case records what the terminal was sent at the
// signal, whether it was then in the mode keys are read in, and what the next draw sent.
TEST(TerminalJobControl, TakenAgainAndDrawnInFullAfterAStop) {
  struct Case {
    const char* name;
    int signal;
    bool wait_for_key;      // the signal comes during a key wait, which it must end
    std::string at_signal;  // what the terminal is sent at the signal
    bool room;              // the next draw first pushes the shell's lines up
  };
  const std::vector<Case> cases = {
      {"SIGTSTP", SIGTSTP, false, normal + "\x1b[25;1H\r\n", true},
      {"SIGTSTP during a key wait", SIGTSTP, true, normal + "\x1b[25;1H\r\n", true},
      {"SIGCONT after a stop from outside", SIGCONT, true, "", false},
  };
  for (const Case& k : cases) {
    const auto got = run_on_pty([&k](Terminal& t, const Child& c) {
      const int tty = open(ptsname(c.master), O_RDWR);
      const auto raw_mode = [tty] {
        termios mode{};
        tcgetattr(tty, &mode);
        return (mode.c_lflag & (ICANON | ECHO)) == 0 ? "raw" : "not raw";
      };
      Screen s;
      s.put_row(23, "banner", 0x70);
      s.put_row(24, "Filename:", 0x07);
      t.draw(s.vram, 24, 9);
      c.sent();
      if (k.wait_for_key) {
        const pid_t signaller = fork();
        if (signaller == 0) {
          usleep(100000);
          kill(getppid(), k.signal);
          _exit(0);
        }
        uint8_t ch = 0;
        uint8_t scan = 0;
        c.record(t.read_key(&ch, &scan, true) ? "key" : "woken");
        waitpid(signaller, nullptr, 0);
      } else {
        raise(k.signal);
        c.record("woken");
      }
      c.record(c.sent());
      c.record(raw_mode());
      // The shell's mode, as it is when a job control shell has the terminal back.
      termios cooked{};
      tcgetattr(tty, &cooked);
      cooked.c_lflag |= ICANON | ECHO;
      tcsetattr(tty, TCSANOW, &cooked);
      t.draw(s.vram, 24, 9);
      c.record(c.sent());
      c.record(raw_mode());
      close(tty);
    });
    ASSERT_EQ(got.size(), 5u) << k.name;
    EXPECT_EQ(got[0], "woken") << k.name;
    EXPECT_EQ(got[1], k.at_signal) << k.name;
    if (k.signal == SIGTSTP) {
      EXPECT_EQ(got[2], "not raw") << k.name << ": at the stop";
    }
    const std::string& redraw = got[3];
    EXPECT_EQ(redraw.substr(0, 24) == std::string(24, '\n'), k.room) << k.name;
    // Every row again, though none changed, and the cursor back at the prompt.
    for (int line = 1; line <= screen_rows; ++line) {
      EXPECT_NE(redraw.find("\x1b[" + std::to_string(line) + ";1H"), std::string::npos)
          << k.name << ": line " << line;
    }
    EXPECT_NE(redraw.find("banner"), std::string::npos) << k.name;
    EXPECT_NE(redraw.find("Filename:"), std::string::npos) << k.name;
    EXPECT_EQ(redraw.substr(redraw.size() - 8), "\x1b[25;10H") << k.name;
    EXPECT_EQ(got[4], "raw") << k.name << ": after the continue";
  }
}

}  // namespace
