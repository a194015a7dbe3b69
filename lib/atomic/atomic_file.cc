#include "atomic/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "atomic/temporaries.h"

namespace atomic_io {

namespace {

// A number from a file of /proc/sys; `otherwise` when it cannot be read.
int system_setting(const char* path, int otherwise) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return otherwise;
  char text[16];
  const ssize_t n = read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return otherwise;
  text[n] = '\0';
  return std::atoi(text);
}

// The folder a name is in ("." for a name without one).
std::string folder_of(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// Whether the system refuses this process to follow a link of owner `link_owner` in a
// folder of status `folder`, as it does with fs.protected_symlinks on: in a sticky
// folder anyone may write to, only the links of the follower and of the folder's owner
// are followed. Where the setting cannot be read, it is taken to be on.
bool link_refused(uid_t link_owner, const struct stat& folder) {
  if (link_owner == geteuid()) return false;
  if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return false;
  if (folder.st_uid == link_owner) return false;
  return system_setting("/proc/sys/fs/protected_symlinks", 1) != 0;
}

// Whether the system refuses this process a create that would open the existing
// regular file of owner `owner` in a folder of status `folder` (fs.protected_regular):
// in a sticky folder that others may write to, only the files of the process and of
// the folder's owner are opened.
bool create_refused(uid_t owner, const struct stat& folder) {
  if (owner == geteuid() || (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == owner) {
    return false;
  }
  if ((folder.st_mode & (S_IWOTH | S_IWGRP)) == 0) return false;
  const int level = system_setting("/proc/sys/fs/protected_regular", 1);
  return (folder.st_mode & S_IWOTH) != 0 ? level >= 1 : level >= 2;
}

// The name a chain of symbolic links leads to (the name itself when it is no link),
// whether or not the last of them leads to anything. False with ELOOP for a cycle, and
// with EACCES for a link the system would not follow.
bool follow_links(const std::string& path, std::string* end) {
  std::string name = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *end = name;
      return true;
    }
    struct stat folder;
    if (stat(folder_of(name).c_str(), &folder) == 0 && link_refused(st.st_uid, folder)) {
      errno = EACCES;
      return false;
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

// What a temporary's name holds after the target's: it tells whoever finds one what
// it is (a program killed outright, by SIGKILL, leaves it).
constexpr char temporary_mark[] = ".qx-partial-";
// The longest piece of the target's name kept in its temporary's name, which must stay
// within the 255 bytes a file name may have: a dot before it, the mark and six
// characters after it.
constexpr size_t longest_base = 255 - 1 - (sizeof temporary_mark - 1) - 6;

// The names of the extended attributes of the file `path` (not following a link) or,
// with `path` null, of the open file `fd`; false with errno when they cannot be read.
// A file system without extended attributes has none.
bool attribute_names(const char* path, int fd, std::vector<std::string>* names) {
  names->clear();
  std::string list;
  for (;;) {
    const ssize_t size =
        path != nullptr ? llistxattr(path, nullptr, 0) : flistxattr(fd, nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    list.resize(static_cast<size_t>(size));
    const ssize_t n = path != nullptr ? llistxattr(path, list.data(), list.size())
                                      : flistxattr(fd, list.data(), list.size());
    if (n >= 0) {
      list.resize(static_cast<size_t>(n));
      break;
    }
    if (errno != ERANGE) return false;  // ERANGE: one was added meanwhile
  }
  for (size_t at = 0; at < list.size();) {
    const size_t end = list.find('\0', at);
    names->push_back(list.substr(at, end - at));
    at = end == std::string::npos ? list.size() : end + 1;
  }
  return true;
}

// The value of the extended attribute `name` of `path` (not following a link) or, with
// `path` null, of `fd`. False with errno (ENODATA: there is none).
bool attribute_value(const char* path, int fd, const std::string& name, std::string* value) {
  for (;;) {
    const ssize_t size = path != nullptr ? lgetxattr(path, name.c_str(), nullptr, 0)
                                         : fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value->resize(static_cast<size_t>(size));
    const ssize_t n = path != nullptr ? lgetxattr(path, name.c_str(), value->data(), value->size())
                                      : fgetxattr(fd, name.c_str(), value->data(), value->size());
    if (n >= 0) {
      value->resize(static_cast<size_t>(n));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

// Descriptors of the folders of open_in, one for all the files open in a folder: a run
// that keeps many temporaries in one folder until its end holds one descriptor there.
struct SharedFolder {
  dev_t device;
  ino_t inode;
  int fd;
  int users;
};
std::mutex shared_folders_lock;
std::vector<SharedFolder>& shared_folders() {
  static auto* folders = new std::vector<SharedFolder>;  // outlives every AtomicFile
  return *folders;
}

int share_folder(int folder) {
  struct stat st;
  if (fstat(folder, &st) != 0) return -1;
  std::lock_guard lock(shared_folders_lock);
  for (SharedFolder& shared : shared_folders()) {
    if (shared.device == st.st_dev && shared.inode == st.st_ino) {
      ++shared.users;
      return shared.fd;
    }
  }
  const int fd = fcntl(folder, F_DUPFD_CLOEXEC, 3);
  if (fd >= 0) shared_folders().push_back({st.st_dev, st.st_ino, fd, 1});
  return fd;
}

void unshare_folder(int fd) {
  std::lock_guard lock(shared_folders_lock);
  auto& folders = shared_folders();
  const auto it = std::find_if(folders.begin(), folders.end(),
                               [fd](const SharedFolder& shared) { return shared.fd == fd; });
  if (it == folders.end()) return;
  if (--it->users > 0) return;
  ::close(fd);
  folders.erase(it);
}

// Gives the open file `fd` what `kept` holds: owner and group first (a change of owner
// takes away the set-user-ID bit), then the extended attributes (the ACL among them;
// attributes the file got on its own, such as a folder's default ACL, are taken away),
// then the mode, which also sets an ACL's mask to its group bits, as it was. False with
// errno when anything of it cannot be given.
bool give_kept(int fd, const std::vector<std::pair<std::string, std::string>>& attributes,
               uid_t owner, gid_t group, mode_t mode) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  if ((st.st_uid != owner || st.st_gid != group) && fchown(fd, owner, group) != 0) return false;
  std::string value;
  for (const auto& [name, wanted] : attributes) {
    if (attribute_value(nullptr, fd, name, &value) && value == wanted) continue;
    if (fsetxattr(fd, name.c_str(), wanted.data(), wanted.size(), 0) != 0) return false;
  }
  std::vector<std::string> names;
  if (!attribute_names(nullptr, fd, &names)) return false;
  for (const std::string& name : names) {
    const bool kept =
        std::any_of(attributes.begin(), attributes.end(),
                    [&name](const auto& attribute) { return attribute.first == name; });
    if (!kept && fremovexattr(fd, name.c_str()) != 0 && errno != ENODATA) return false;
  }
  return fchmod(fd, mode) == 0;
}

// Flushes the folder `at` (a descriptor, or AT_FDCWD with `name`) to the disk, so that a
// rename in it outlasts a crash. A folder that cannot be opened for it, or a file
// system that has no such flush, is left as it is.
bool flush_folder(int at, const std::string& name) {
  const int fd = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool flushed = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  const int error = errno;
  ::close(fd);
  errno = error;
  return flushed;
}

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
    return open_in_place(AT_FDCWD, path, 0, no_wait);
  }
  target = absolute(target);
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  if (target.size() == folder.size()) {
    errno = EISDIR;
    return false;
  }
  target_ = std::move(target);
  replaced_ = target_;
  folder_name_ = folder.empty() ? "." : folder;
  if (open_regular(folder, exists ? &st : nullptr, no_wait)) return true;
  const int error = errno;
  target_.clear();
  replaced_.clear();
  folder_name_.clear();
  errno = error;
  return false;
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
    return open_in_place(folder, name, O_NOFOLLOW, no_wait);
  }
  folder_ = share_folder(folder);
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
  if (open_regular(fd_link + "/", exists && S_ISREG(st.st_mode) ? &st : nullptr, no_wait)) {
    return true;
  }
  const int error = errno;
  close_folder();
  target_.clear();
  replaced_.clear();
  errno = error;
  return false;
}

bool AtomicFile::open_regular(const std::string& folder_name, const struct stat* existing,
                              bool no_wait) {
  const int at = folder_ >= 0 ? folder_ : AT_FDCWD;
  keep_ = false;
  if (existing != nullptr) {
    if (faccessat(at, target_.c_str(), W_OK, folder_ >= 0 ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
      return false;
    }
    struct stat folder;
    const bool folder_known =
        folder_ >= 0 ? fstat(folder_, &folder) == 0 : stat(folder_name_.c_str(), &folder) == 0;
    if (folder_known && create_refused(existing->st_uid, folder)) {
      errno = EACCES;
      return false;
    }
    // What the file has is read now, and given to the temporary now (to see that it
    // can be) and again when it is complete (writing takes some of it away).
    kept_ = Kept{existing->st_uid, existing->st_gid, existing->st_mode & 07777, {}};
    const std::string path = reachable_target();
    std::vector<std::string> names;
    bool readable = attribute_names(path.c_str(), -1, &names);
    for (const std::string& name : names) {
      std::string value;
      if (attribute_value(path.c_str(), -1, name, &value)) {
        kept_.attributes.emplace_back(name, std::move(value));
      } else if (errno != ENODATA) {
        readable = false;
      }
    }
    keep_ = readable;
  }
  const std::string base = folder_ >= 0 ? target_ : target_.substr(target_.rfind('/') + 1);
  if (existing != nullptr && !keep_) {
    return open_in_place(at, target_, O_NOFOLLOW, no_wait);
  }
  if (!create_temporary(folder_name, base)) {
    // A folder that refuses a new file may still let the file in it be written.
    if (existing != nullptr && (errno == EACCES || errno == EPERM)) {
      return open_in_place(at, target_, O_NOFOLLOW, no_wait);
    }
    return false;
  }
  if (keep_ && !give_kept(fd_, kept_.attributes, kept_.owner, kept_.group, kept_.mode)) {
    // Not the file's owner or group, say: the file is written in place instead.
    ::close(fd_);
    fd_ = -1;
    forget_temporary();
    keep_ = false;
    return open_in_place(at, target_, O_NOFOLLOW, no_wait);
  }
  return true;
}

bool AtomicFile::open_in_place(int at, const std::string& name, int flags, bool no_wait) {
  const int fd = ::openat(
      at, name.c_str(),
      O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | flags | (no_wait ? O_NONBLOCK : 0),
      0666);
  if (fd < 0) return false;
  if (no_wait) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  in_place_ = true;
  return true;
}

std::string AtomicFile::reachable_target() const {
  return folder_ >= 0 ? "/proc/self/fd/" + std::to_string(folder_) + "/" + target_ : target_;
}

bool AtomicFile::create_temporary(const std::string& folder_name, const std::string& base) {
  install_cleanup_handlers();
  SignalsHeld held;
  const int at = folder_ >= 0 ? folder_ : AT_FDCWD;
  const std::string prefix = folder_ >= 0 ? "" : folder_name;
  std::string name;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    name = prefix + "." + base.substr(0, longest_base) + temporary_mark + random_suffix();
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
  fd_ = fd;
  return true;
}

int AtomicFile::release_descriptor() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool AtomicFile::close_descriptor() {
  if (fd_ < 0) return true;
  const int closed = ::close(fd_);
  fd_ = -1;
  return closed == 0 || errno == EINTR;
}

bool AtomicFile::commit() {
  if (temporary_.empty()) {
    // Written in place: nothing more than the close.
    const bool closed = close_descriptor();
    const int error = errno;
    abort();
    errno = error;
    return closed;
  }
  const int at = folder_ >= 0 ? folder_ : AT_FDCWD;
  // The complete temporary, given what the target had and flushed to the disk before
  // it takes the target's place: a crash never leaves a name with half a file.
  int fd = fd_;
  fd_ = -1;
  if (fd < 0) fd = openat(at, temporary_name_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  bool ready = fd >= 0;
  if (ready && keep_) ready = give_kept(fd, kept_.attributes, kept_.owner, kept_.group, kept_.mode);
  if (ready) ready = fsync(fd) == 0;
  int error = errno;
  if (fd >= 0 && ::close(fd) != 0 && ready && errno != EINTR) {
    ready = false;
    error = errno;
  }
  if (!ready) {
    abort();
    errno = error;
    return false;
  }
  {
    SignalsHeld held;
    if (renameat(at, temporary_name_.c_str(), at, target_.c_str()) != 0) {
      error = errno;
      abort();
      errno = error;
      return false;
    }
    unregister_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
    temporary_name_.clear();
  }
  const bool flushed =
      folder_ >= 0 ? flush_folder(folder_, ".") : flush_folder(AT_FDCWD, folder_name_);
  error = errno;
  abort();
  errno = error;
  return flushed;
}

void AtomicFile::abort() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_place_ = false;
  if (!temporary_.empty()) forget_temporary();
  close_folder();
  folder_name_.clear();
  target_.clear();
  replaced_.clear();
  keep_ = false;
  kept_ = Kept{};
}

void AtomicFile::forget_temporary() {
  SignalsHeld held;
  unlinkat(folder_ >= 0 ? folder_ : AT_FDCWD, temporary_name_.c_str(), 0);
  unregister_temporary(slot_);
  slot_ = -1;
  temporary_.clear();
  temporary_name_.clear();
}

void AtomicFile::close_folder() {
  if (folder_ >= 0) unshare_folder(folder_);
  folder_ = -1;
}

}  // namespace atomic_io
