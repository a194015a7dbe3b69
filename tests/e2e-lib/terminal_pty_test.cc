// The terminal back end on a pseudo-terminal: the bytes that show and take away the
// status line, what restore() sends, and keys that a terminal multiplexer cannot type.
//
// Each scenario runs in a child process whose controlling terminal is a new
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

// The status row: 80 cells of character and attribute.
struct Row {
  uint8_t cells[80 * 2];
  explicit Row(const std::string& text = "", uint8_t attr = 7) { set(text, attr); }
  // The text from column 0, blanks in the same attribute after it.
  void set(const std::string& text, uint8_t attr) {
    for (size_t col = 0; col < 80; ++col) {
      cells[col * 2] = col < text.size() ? static_cast<uint8_t>(text[col]) : ' ';
      cells[col * 2 + 1] = attr;
    }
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

// Runs `body` in a child process whose controlling terminal is a new pseudo-terminal
// `columns` wide; the pieces it recorded.
std::vector<std::string> run_in_pty_child(const std::function<void(const Child&)>& body,
                                          int columns = 80) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return {};
  }
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = static_cast<unsigned short>(columns);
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

// Runs `scenario` with a terminal of type `type` on a new pseudo-terminal.
std::vector<std::string> run_on_pty(const std::function<void(Terminal&, const Child&)>& scenario,
                                    int columns = 80, const char* type = "xterm") {
  return run_in_pty_child(
      [&scenario, type](const Child& c) {
        setenv("TERM", type, 1);
        auto terminal = Terminal::open();
        if (!terminal) _exit(2);
        scenario(*terminal, c);
      },
      columns);
}

// The terminal's mode, to see that it was left alone.
std::string mode_of(int fd) {
  termios mode{};
  tcgetattr(fd, &mode);
  return std::string(reinterpret_cast<const char*>(&mode), sizeof mode);
}

// xterm's own strings for the terminal's defaults, for the line's end and for taking it
// away.
const std::string normal = "\x1b(B\x1b[m\x1b[39;49m";
const std::string plain_attributes = "\x1b(B\x1b[m";
const std::string line_end = normal + "\x1b[K\r";
const std::string lifted = normal + "\r\x1b[K";

// The status row as the terminal's current line: drawn from the line's start, the cursor
// put back at the hardware cursor's column, sent only when it changed, and taken away
// before other output.
TEST(TerminalStatus, ShownAsTheCurrentLine) {
  const auto sent = run_on_pty([](Terminal& t, const Child& c) {
    Row row("Filename: ab");
    t.show_status(row.cells, 12);
    c.record(c.sent());  // 0: the first time
    t.show_status(row.cells, 12);
    c.record(c.sent());  // 1: nothing changed
    row.set("Help file not available", 0x14);
    t.show_status(row.cells, 0);
    c.record(c.sent());  // 2: a message in red on blue, blanks and all
    row.set("", 7);
    row.cells[0] = 0xCD;
    row.cells[1] = 0x8F;
    row.cells[2] = 0;
    t.show_status(row.cells, 1);
    c.record(c.sent());  // 3: code page 437, bright blinking, and a cell holding 0
    t.lift();
    c.record(c.sent());  // 4: taken away
    t.lift();
    c.record(c.sent());  // 5: not on show
    t.show_status(row.cells, 1);
    c.record(c.sent());  // 6: shown again though it did not change
  });
  ASSERT_EQ(sent.size(), 7u);
  // Attribute 7 is drawn in the terminal's default colours; the blanks after the text
  // are left to the clearing of the line.
  EXPECT_EQ(sent[0], "\r" + normal + "Filename: ab" + line_end + "\x1b[12C");
  EXPECT_EQ(sent[1], "");
  EXPECT_EQ(sent[2], "\r" + plain_attributes + "\x1b[31m\x1b[44mHelp file not available" +
                         std::string(56, ' ') + line_end);
  // Bright on an eight-colour terminal is bold.
  EXPECT_EQ(sent[3], "\r" + plain_attributes + "\x1b[1m\x1b[37m\x1b[40m\x1b[5m" +
                         "\xE2\x95\x90"  // U+2550, the double horizontal rule
                         + line_end + "\x1b[1C");
  EXPECT_EQ(sent[4], lifted);
  EXPECT_EQ(sent[5], "");
  EXPECT_EQ(sent[6], sent[3]);
}

// The line never reaches the terminal's last column, where a character would wrap it,
// and the cursor stays on it.
TEST(TerminalStatus, CutToTheTerminalsWidth) {
  struct Case {
    int columns;
    int shown;   // characters of the status row shown
    int cursor;  // the cursor's column
  };
  const std::vector<Case> cases = {{40, 39, 39}, {80, 79, 60}, {100, 80, 60}};
  const std::string text(80, 'x');
  for (const Case& k : cases) {
    const auto sent = run_on_pty(
        [&text](Terminal& t, const Child& c) {
          Row row(text);
          t.show_status(row.cells, 60);
          c.record(c.sent());
        },
        k.columns);
    ASSERT_EQ(sent.size(), 1u) << k.columns;
    EXPECT_EQ(sent[0], "\r" + normal + std::string(static_cast<size_t>(k.shown), 'x') + line_end +
                           "\x1b[" + std::to_string(k.cursor) + "C")
        << k.columns << " columns";
  }
}

// Without colours the message attribute stands out in reverse video, and attribute 7
// is plain text.
TEST(TerminalStatus, TerminalWithoutColours) {
  const auto sent = run_on_pty(
      [](Terminal& t, const Child& c) {
        Row row("Msg", 0x14);
        t.show_status(row.cells, 3);
        c.record(c.sent());
      },
      80, "vt100");
  ASSERT_EQ(sent.size(), 1u);
  const std::string vt100_normal = "\x1b[m\x0f";
  EXPECT_EQ(sent[0], "\r" + vt100_normal + "\x1b[7mMsg" + std::string(76, ' ') + vt100_normal +
                         "\x1b[K\r\x1b[3C");
}

// restore() takes the status line away, if it is on show, and gives the terminal back
// its mode; once.
TEST(TerminalRestore, TakesTheStatusLineAwayOnce) {
  for (const bool shown : {true, false}) {
    const auto sent = run_on_pty([shown](Terminal& t, const Child& c) {
      const int tty = open(ptsname(c.master), O_RDWR);
      termios mode{};
      tcgetattr(tty, &mode);
      Row row("Filename:");
      if (shown) t.show_status(row.cells, 9);
      c.sent();
      t.restore();
      c.record(c.sent());
      tcgetattr(tty, &mode);
      c.record((mode.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) ? "cooked" : "raw");
      t.restore();
      c.record(c.sent());
      t.show_status(row.cells, 9);  // after the terminal was given back nothing is drawn
      c.record(c.sent());
    });
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], shown ? lifted : "") << shown;
    EXPECT_EQ(sent[1], "cooked") << shown;
    EXPECT_EQ(sent[2], "") << shown;
    EXPECT_EQ(sent[3], "") << shown;
  }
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

// A key wait sleeps until a key comes, and a change of the terminal's size wakes it
// without one; the next status line is cut to the new width.
TEST(TerminalKeys, ResizeWakesTheKeyWait) {
  const auto got = run_on_pty([](Terminal& t, const Child& c) {
    Row row("Filename: " + std::string(60, 'x'));
    t.show_status(row.cells, 70);
    c.sent();
    const pid_t resizer = fork();
    if (resizer == 0) {
      usleep(100000);
      winsize ws{};
      ws.ws_row = 25;
      ws.ws_col = 30;
      ioctl(c.master, TIOCSWINSZ, &ws);
      _exit(0);
    }
    uint8_t ch = 0;
    uint8_t scan = 0;
    c.record(t.read_key(&ch, &scan, true) ? "key" : "woken");
    waitpid(resizer, nullptr, 0);
    t.show_status(row.cells, 70);
    c.record(c.sent());
  });
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "woken");
  EXPECT_EQ(got[1], "\r" + normal + "Filename: " + std::string(19, 'x') + line_end + "\x1b[29C");
}

// Job control. The scenario's process leads a session of its own, so the system drops
// the stop that SIGTSTP asks for: the handler gives the terminal back and goes on at
// once, as after a continue. Each case records what the terminal was sent at the
// signal, whether it was then in the mode keys are read in, and what the next draw sent.
TEST(TerminalJobControl, TakenAgainAndStatusLineShownAfterAStop) {
  struct Case {
    const char* name;
    int signal;
    bool wait_for_key;      // the signal comes during a key wait, which it must end
    std::string at_signal;  // what the terminal is sent at the signal
  };
  const std::vector<Case> cases = {
      {"SIGTSTP", SIGTSTP, false, lifted},
      {"SIGTSTP during a key wait", SIGTSTP, true, lifted},
      {"SIGCONT after a stop from outside", SIGCONT, true, ""},
  };
  for (const Case& k : cases) {
    const auto got = run_on_pty([&k](Terminal& t, const Child& c) {
      const int tty = open(ptsname(c.master), O_RDWR);
      const auto raw_mode = [tty] {
        termios mode{};
        tcgetattr(tty, &mode);
        return (mode.c_lflag & (ICANON | ECHO)) == 0 ? "raw" : "not raw";
      };
      Row row("Filename:");
      t.show_status(row.cells, 9);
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
      t.show_status(row.cells, 9);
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
    // The status line again, though it did not change, with the cursor at the prompt.
    EXPECT_EQ(got[3], "\r" + normal + "Filename:" + line_end + "\x1b[9C") << k.name;
    EXPECT_EQ(got[4], "raw") << k.name << ": after the continue";
  }
}

}  // namespace
