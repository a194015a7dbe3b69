#include "atomic/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "atomic/temporaries.h"
#include "scratch_dir.h"

namespace {

using atomic_io::AtomicFile;
namespace fs = std::filesystem;

// Writes all of `bytes`; the errno of the first failed write, or 0.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The names in the working folder.
std::set<std::string> listing() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

mode_t permissions(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  ScratchDir dir{"atomic"};
};

TEST_F(AtomicFileTest, CommitPutsTheFileInPlaceOnlyThen) {
  struct Case {
    const char* what;
    const char* before;  // the target's bytes, or null when there is none
  } cases[] = {{"a new file", nullptr}, {"a file replaced", "old bytes\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.before != nullptr) dir.write("out.txt", c.before);
    AtomicFile file;
    ASSERT_TRUE(file.open("out.txt")) << std::strerror(errno);
    EXPECT_FALSE(file.in_place());
    // The temporary lies beside the target, which is untouched while it is written.
    EXPECT_EQ(fs::path(file.temporary()).parent_path(), dir.path());
    // Its name says what it is, to whoever finds one left by SIGKILL.
    EXPECT_EQ(fs::path(file.temporary()).filename().string().rfind(".out.txt.qx-partial-", 0), 0u)
        << file.temporary();
    ASSERT_EQ(write_all(file.fd(), "new bytes\n"), 0);
    EXPECT_EQ(fs::exists("out.txt"), c.before != nullptr);
    if (c.before != nullptr) {
      EXPECT_EQ(read_file("out.txt"), c.before);
    }
    ASSERT_TRUE(file.commit()) << std::strerror(errno);
    EXPECT_EQ(read_file("out.txt"), "new bytes\n");
    EXPECT_EQ(listing(), std::set<std::string>{"out.txt"});
    fs::remove("out.txt");
  }
}

// Abandoned explicitly, by the destructor, or after a failed write: no temporary is
// left, and a target that was there keeps its bytes.
TEST_F(AtomicFileTest, AbandonedFilesLeaveNothingBehind) {
  for (bool existed : {false, true}) {
    for (bool by_destructor : {false, true}) {
      SCOPED_TRACE(std::string(existed ? "existing target" : "new target") +
                   (by_destructor ? ", destroyed" : ", aborted"));
      if (existed) dir.write("out.txt", "kept\n");
      {
        AtomicFile file;
        ASSERT_TRUE(file.open("out.txt"));
        ASSERT_EQ(write_all(file.fd(), "lost\n"), 0);
        if (!by_destructor) file.abort();
      }
      EXPECT_EQ(listing(), existed ? std::set<std::string>{"out.txt"} : std::set<std::string>{});
      if (existed) {
        EXPECT_EQ(read_file("out.txt"), "kept\n");
      }
      fs::remove("out.txt");
    }
  }
}

// A new file gets what a plain create under the umask gives; a replaced one keeps its
// permissions.
TEST_F(AtomicFileTest, PermissionsAreThoseOfAPlainCreateOrOfTheReplacedFile) {
  struct Case {
    mode_t umask;
    mode_t existing;  // 0: no target
    mode_t want;
  } cases[] = {{022, 0, 0644},    {077, 0, 0600},    {002, 0, 0664},
               {022, 0640, 0640}, {077, 0604, 0604}, {022, 0755, 0755}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::oct << "umask " << c.umask << ", target " << c.existing);
    if (c.existing != 0) {
      dir.write("out.txt", "old\n");
      ASSERT_EQ(chmod("out.txt", c.existing), 0);
    }
    const mode_t saved = umask(c.umask);
    AtomicFile file;
    const bool opened = file.open("out.txt");
    umask(saved);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(permissions("out.txt"), c.want);
    fs::remove("out.txt");
  }
}

// A replaced file keeps its owner, group, extended attributes and exact mode (set-ID
// bits too, which a write would take away); an attribute the folder would give a new
// file is not added.
TEST_F(AtomicFileTest, AReplacedFileKeepsWhatItHad) {
  dir.write("out.txt", "old\n");
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown("out.txt", 1002, 1003), 0);
  }
  ASSERT_EQ(chmod("out.txt", 06741), 0);
  if (setxattr("out.txt", "user.note", "kept", 4, 0) != 0) {
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  }
  AtomicFile file;
  ASSERT_TRUE(file.open("out.txt")) << std::strerror(errno);
  ASSERT_FALSE(file.in_place());
  ASSERT_EQ(write_all(file.fd(), "new\n"), 0);
  ASSERT_TRUE(file.commit()) << std::strerror(errno);
  EXPECT_EQ(read_file("out.txt"), "new\n");
  struct stat st;
  ASSERT_EQ(stat("out.txt", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 06741u);
  if (root) {
    EXPECT_EQ(st.st_uid, 1002u);
    EXPECT_EQ(st.st_gid, 1003u);
  }
  char value[16] = {};
  EXPECT_EQ(getxattr("out.txt", "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
  char names[256];
  EXPECT_EQ(listxattr("out.txt", names, sizeof names), static_cast<ssize_t>(sizeof "user.note"));
}

// Run in a child of the test: writes `name` as the user 1001, who may write the file
// but not its folder; the exit status tells which step failed.
[[noreturn]] void written_in_place_as_another_user(const std::string& name) {
  if (setgroups(0, nullptr) != 0 || setgid(1001) != 0 || setuid(1001) != 0) _exit(1);
  AtomicFile file;
  if (!file.open("locked/out.txt") || !file.in_place()) _exit(2);
  if (file.target() != name) _exit(3);
  if (write_all(file.fd(), "new\n") != 0) _exit(4);
  _exit(file.commit() ? 0 : 5);
}

// A file that is written where it is instead (another owner's file, a folder that
// takes no new file) is truncated and written through the same descriptor, and stays
// the file it was.
TEST_F(AtomicFileTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a read-only folder of a writable file";
  fs::create_directory("locked");
  dir.write("locked/out.txt", "old bytes that are longer\n");
  ASSERT_EQ(chmod("locked/out.txt", 0666), 0);
  ASSERT_EQ(chmod("locked", 0555), 0);
  struct stat before;
  ASSERT_EQ(stat("locked/out.txt", &before), 0);
  // Run as another user, who may write the file but not the folder.
  ASSERT_EQ(chmod(".", 0755), 0);
  EXPECT_EXIT(written_in_place_as_another_user((dir.path() / "locked/out.txt").string()),
              testing::ExitedWithCode(0), "");
  struct stat after;
  ASSERT_EQ(stat("locked/out.txt", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(read_file("locked/out.txt"), "new\n");
  chmod("locked", 0755);
}

// What is not a regular file is written in place: the device or FIFO stays what it is.
TEST_F(AtomicFileTest, DevicesAndFifosAreWrittenInPlace) {
  const std::string null_device = dir.device("null");
  {
    AtomicFile file;
    ASSERT_TRUE(file.open(null_device));
    EXPECT_TRUE(file.in_place());
    EXPECT_EQ(write_all(file.fd(), "gone\n"), 0);
    EXPECT_TRUE(file.commit());
    EXPECT_TRUE(fs::is_character_file(null_device));
  }
  if (null_device != "/dev/null") fs::remove(null_device);
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  std::string got;
  std::thread reader([&] { got = read_file("pipe"); });
  {
    AtomicFile file;
    ASSERT_TRUE(file.open("pipe"));
    EXPECT_TRUE(file.in_place());
    EXPECT_EQ(write_all(file.fd(), "through the pipe\n"), 0);
    EXPECT_TRUE(file.commit());
  }
  reader.join();
  EXPECT_EQ(got, "through the pipe\n");
  EXPECT_TRUE(fs::is_fifo("pipe"));
  EXPECT_EQ(listing(), std::set<std::string>{"pipe"});

  // With no reader, and no wait asked for, the open fails at once.
  AtomicFile file;
  EXPECT_FALSE(file.open("pipe", true));
  EXPECT_EQ(errno, ENXIO);
}

// A write that fails (a full disk, a file size limit) is seen by the writer, which
// abandons the file: no temporary remains and the target is untouched.
TEST_F(AtomicFileTest, AFailedWriteLeavesTheTargetAsItWas) {
  dir.write("out.txt", "kept\n");
  const std::string full_device = dir.device("full");
  struct Case {
    std::string target;
    int error;
  } cases[] = {{"out.txt", EFBIG}, {full_device, ENOSPC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    AtomicFile file;
    ASSERT_TRUE(file.open(c.target));
    int error;
    {
      // Past 4 KB a write fails with EFBIG, as it would on a full disk with ENOSPC.
      rlimit saved;
      getrlimit(RLIMIT_FSIZE, &saved);
      rlimit small = saved;
      small.rlim_cur = 4096;
      const sighandler_t old = signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &small);
      error = write_all(file.fd(), std::string(10000, 'x'));
      setrlimit(RLIMIT_FSIZE, &saved);
      signal(SIGXFSZ, old);
    }
    EXPECT_EQ(error, c.error) << std::strerror(error);
    file.abort();
    std::set<std::string> want = {"out.txt"};
    if (full_device != "/dev/full") want.insert(fs::path(full_device).filename().string());
    EXPECT_EQ(listing(), want);
    EXPECT_EQ(read_file("out.txt"), "kept\n");
  }
}

// A link stays a link: the file it leads to is replaced, or created when it is missing.
// A relative link is read from the folder it lives in, as the system reads it, not
// from the working folder.
TEST_F(AtomicFileTest, LinksLeadToTheFileReplaced) {
  fs::create_directories("real/deeper");
  fs::create_directory("out");
  dir.write("real/toc.txt", "old\n");
  fs::create_symlink("real/toc.txt", "link.txt");
  fs::create_symlink("real/made.txt", "dangling.txt");
  fs::create_symlink("../real/toc.txt", "out/up.txt");
  fs::create_symlink("deeper/../../out/up.txt", "real/chain.txt");
  fs::create_symlink("../real/deeper/new.txt", "out/dangling-up.txt");
  struct Case {
    const char* name;  // the name written to
    const char* file;  // the file it leads to
  } cases[] = {
      {"link.txt", "real/toc.txt"},
      {"dangling.txt", "real/made.txt"},
      {"out/up.txt", "real/toc.txt"},
      {"real/chain.txt", "real/toc.txt"},
      {"out/dangling-up.txt", "real/deeper/new.txt"},
  };
  for (const Case& c : cases) {
    AtomicFile file;
    ASSERT_TRUE(file.open(c.name)) << c.name << ": " << std::strerror(errno);
    EXPECT_TRUE(fs::equivalent(fs::path(file.temporary()).parent_path(),
                               (dir.path() / c.file).parent_path()))
        << c.name << ": " << file.temporary();
    const std::string text = std::string("through ") + c.name + "\n";
    ASSERT_EQ(write_all(file.fd(), text), 0);
    ASSERT_TRUE(file.commit());
    EXPECT_TRUE(fs::is_symlink(c.name)) << c.name;
    EXPECT_EQ(read_file(c.file), text) << c.name;
  }
  EXPECT_EQ(listing(), (std::set<std::string>{"dangling.txt", "link.txt", "out", "real"}));
  fs::create_symlink("loop", "loop");
  AtomicFile file;
  EXPECT_FALSE(file.open("loop"));
  EXPECT_EQ(errno, ELOOP);
}

// Where a plain open would be refused, so is the replacement: nothing is made.
TEST_F(AtomicFileTest, RefusedWhereAPlainCreateWouldBe) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  dir.write("read-only.txt", "kept\n");
  ASSERT_EQ(chmod("read-only.txt", 0444), 0);
  fs::create_directory("locked");
  ASSERT_EQ(chmod("locked", 0555), 0);
  for (const char* name : {"read-only.txt", "locked/new.txt"}) {
    AtomicFile file;
    EXPECT_FALSE(file.open(name)) << name;
    EXPECT_EQ(errno, EACCES) << name;
  }
  EXPECT_EQ(read_file("read-only.txt"), "kept\n");
  EXPECT_TRUE(fs::is_empty("locked"));
  chmod("locked", 0755);
}

TEST_F(AtomicFileTest, ANameInAMissingFolderIsNotCreated) {
  AtomicFile file;
  EXPECT_FALSE(file.open("nowhere/out.txt"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(listing().empty());
}

// The temporary is named in full: it is found again whatever the working folder is
// by the time the file is abandoned or committed.
TEST_F(AtomicFileTest, TheWorkingFolderMayChangeMeanwhile) {
  fs::create_directory("sub");
  AtomicFile committed, abandoned;
  ASSERT_TRUE(committed.open("sub/a.txt"));
  ASSERT_TRUE(abandoned.open("sub/b.txt"));
  fs::current_path("/");
  EXPECT_TRUE(committed.commit());
  abandoned.abort();
  fs::current_path(dir.path());
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("sub")) names.insert(entry.path().filename());
  EXPECT_EQ(names, std::set<std::string>{"a.txt"});
}

// The signals that have a handler before main runs: the program's own (a sanitizer's),
// which stays in place.
std::set<int> handled_by_the_program = [] {
  std::set<int> handled;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction current;
    if (sigaction(sig, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
        current.sa_handler != SIG_IGN) {
      handled.insert(sig);
    }
  }
  return handled;
}();

// Run in a child of the test: two temporaries written, then the signal.
[[noreturn]] void signalled_while_writing(int sig) {
  const rlimit no_core = {0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  AtomicFile first;
  AtomicFile second;
  if (!first.open("out.txt") || !second.open("new.txt")) _exit(1);
  (void)write_all(first.fd(), "lost\n");
  raise(sig);
  _exit(2);
}

// An ignored SIGHUP (nohup) stays ignored: the file is completed.
[[noreturn]] void hangup_ignored_while_writing() {
  signal(SIGHUP, SIG_IGN);
  AtomicFile file;
  if (!file.open("out.txt")) _exit(1);
  raise(SIGHUP);
  (void)write_all(file.fd(), "done\n");
  _exit(file.commit() ? 0 : 1);
}

// A handler of the program's own is left in place; it removes the temporaries itself.
[[noreturn]] void own_handler_while_writing() {
  signal(SIGTERM, [](int) {
    atomic_io::remove_temporaries();
    _exit(7);
  });
  AtomicFile file;
  if (!file.open("out.txt")) _exit(1);
  raise(SIGTERM);
  _exit(2);
}

// A signal that ends the program removes its temporaries and leaves the targets as
// they were.
TEST_F(AtomicFileTest, SignalsRemoveTheTemporaries) {
  // Every signal whose default action ends the program but SIGKILL.
  std::vector<int> signals = {
      SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,  SIGABRT,      SIGBUS,  SIGFPE,  SIGUSR1,
      SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,  SIGSTKFLT,    SIGXCPU, SIGXFSZ, SIGVTALRM,
      SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
  for (int sig : signals) {
    SCOPED_TRACE(strsignal(sig));
    if (handled_by_the_program.contains(sig)) continue;
    dir.write("out.txt", "kept\n");
    EXPECT_EXIT(signalled_while_writing(sig), testing::KilledBySignal(sig), "");
    EXPECT_EQ(listing(), std::set<std::string>{"out.txt"});
    EXPECT_EQ(read_file("out.txt"), "kept\n");
  }
  EXPECT_EXIT(own_handler_while_writing(), testing::ExitedWithCode(7), "");
  EXPECT_EQ(listing(), std::set<std::string>{"out.txt"});
  EXPECT_EXIT(hangup_ignored_while_writing(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read_file("out.txt"), "done\n");
}

}  // namespace
