#include "atomic/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

#include "atomic/temporaries.h"

namespace atomic_io {

namespace {

// The name a chain of symbolic links leads to (the name itself when it is no link),
// whether or not the last of them leads to anything. False with ELOOP for a cycle.
bool follow_links(const std::string& path, std::string* end) {
  std::string name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *end = name;
      return true;
    }
    char link[PATH_MAX];
    const ssize_t n = readlink(name.c_str(), link, sizeof link);
    if (n < 0) return false;
    if (static_cast<size_t>(n) == sizeof link) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string to(link, static_cast<size_t>(n));
    const size_t slash = name.rfind('/');
    name = to[0] == '/' || slash == std::string::npos ? to : name.substr(0, slash + 1) + to;
  }
  errno = ELOOP;
  return false;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;  // relative then, still usable
  std::string result = cwd;
  if (result.back() != '/') result += '/';
  return result + path;
}

// Six letters or digits, different in every call.
std::string random_suffix() {
  static uint64_t counter = 0;
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    bits = static_cast<uint64_t>(now.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32);
  }
  bits += ++counter * 0x9E3779B97F4A7C15u;
  constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += alphabet[bits % 62];
    bits /= 62;
  }
  return suffix;
}

// The longest piece of the target's name kept in its temporary's name, which must stay
// within the 255 bytes a file name may have.
constexpr size_t longest_base = 240;

}  // namespace

AtomicFile::~AtomicFile() { abort(); }

bool AtomicFile::open(const std::string& path, bool no_wait) {
  abort();
  std::string target;
  if (!follow_links(path, &target)) return false;
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(st.st_mode)) {
    // A device, a FIFO, a folder: opened (or refused) as a plain create would be.
    const int flags =
        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | (no_wait ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return false;
    if (no_wait) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    in_place_ = true;
    return true;
  }
  if (exists && access(target.c_str(), W_OK) != 0) return false;

  target = absolute(target);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.empty()) {
    errno = EISDIR;
    return false;
  }
  target_ = std::move(target);
  replaced_ = target_;
  return create_temporary(folder, base, exists ? &st : nullptr);
}

bool AtomicFile::open_in(int folder, const std::string& name, bool no_wait) {
  abort();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    errno = EISDIR;
    return false;
  }
  struct stat st;
  const bool exists = fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    const int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW |
                      (no_wait ? O_NONBLOCK : 0);
    const int fd = ::openat(folder, name.c_str(), flags, 0666);
    if (fd < 0) return false;
    if (no_wait) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    in_place_ = true;
    return true;
  }
  const bool regular = exists && S_ISREG(st.st_mode);
  if (regular && faccessat(folder, name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) return false;
  folder_ = fcntl(folder, F_DUPFD_CLOEXEC, 3);
  if (folder_ < 0) return false;
  target_ = name;
  // The file's absolute name, for telling whether two files are one: the folder's own
  // name as the system knows it, and the name in it.
  char folder_name[PATH_MAX];
  const std::string fd_link = "/proc/self/fd/" + std::to_string(folder_);
  const ssize_t n = readlink(fd_link.c_str(), folder_name, sizeof folder_name - 1);
  replaced_ = n > 0 ? std::string(folder_name, static_cast<size_t>(n)) + "/" + name : std::string();
  // The signal handler removes the temporary by a name that leads through the folder's
  // descriptor, which stays open as long as the temporary is there.
  if (create_temporary("/proc/self/fd/" + std::to_string(folder_) + "/", name,
                       regular ? &st : nullptr)) {
    return true;
  }
  const int error = errno;
  close_folder();
  target_.clear();
  replaced_.clear();
  errno = error;
  return false;
}

bool AtomicFile::create_temporary(const std::string& folder_name, const std::string& base,
                                  const struct stat* existing) {
  install_cleanup_handlers();
  SignalsHeld held;
  const int at = folder_ >= 0 ? folder_ : AT_FDCWD;
  const std::string prefix = folder_ >= 0 ? "" : folder_name;
  std::string name;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    name = prefix + "." + base.substr(0, longest_base) + "." + random_suffix();
    // 0666 as a plain create: the umask takes away what it should.
    fd = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 100)) return false;
  }
  temporary_ = folder_name + name.substr(prefix.size());
  temporary_name_ = std::move(name);
  slot_ = register_temporary(temporary_.c_str());
  if (slot_ < 0) {
    const int error = errno;
    ::close(fd);
    unlinkat(at, temporary_name_.c_str(), 0);
    temporary_.clear();
    temporary_name_.clear();
    errno = error;
    return false;
  }
  if (existing != nullptr) {
    // The replacement keeps the owner (where the system lets it) and the permissions.
    if (existing->st_uid != geteuid() || existing->st_gid != getegid()) {
      [[maybe_unused]] const int ignored = fchown(fd, existing->st_uid, existing->st_gid);
    }
    fchmod(fd, existing->st_mode & 07777);
  }
  fd_ = fd;
  return true;
}

int AtomicFile::release_descriptor() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool AtomicFile::commit() {
  if (fd_ >= 0) {
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 && errno != EINTR) {
      const int error = errno;
      abort();
      errno = error;
      return false;
    }
  }
  if (temporary_.empty()) {
    in_place_ = false;
    close_folder();
    return true;
  }
  SignalsHeld held;
  const int at = folder_ >= 0 ? folder_ : AT_FDCWD;
  if (renameat(at, temporary_name_.c_str(), at, target_.c_str()) != 0) {
    const int error = errno;
    forget_temporary();
    errno = error;
    return false;
  }
  unregister_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  temporary_name_.clear();
  close_folder();
  return true;
}

void AtomicFile::abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_place_ = false;
  if (!temporary_.empty()) forget_temporary();
  close_folder();
}

void AtomicFile::forget_temporary() {
  SignalsHeld held;
  unlinkat(folder_ >= 0 ? folder_ : AT_FDCWD, temporary_name_.c_str(), 0);
  unregister_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  temporary_name_.clear();
  close_folder();
}

void AtomicFile::close_folder() {
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

}  // namespace atomic_io
