// Where a host file lies with respect to a folder, symbolic links followed.
#include "pc/confine.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

namespace {

std::string real_path(const std::string& path) {
  char buf[PATH_MAX];
  return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// A host path made absolute against the working directory.
std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return {};
  std::string result = cwd;
  if (result.back() != '/') result += '/';
  return result + path;
}

std::string parent_of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool within(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.empty()) return false;
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

// The confinement of opens: the folder's descriptor and real path.
bool confined = false;
int root_fd = -1;
std::string root_path;
bool left_folder = false;  // an open beneath the folder was refused as leading out
bool pretending = false;   // tests: the walk instead of openat2
bool kernel_lacks_openat2 = false;

// Symbolic links followed on the way to one file, at most: the kernel's own limit.
constexpr int most_links = 40;

int fail_with(int error) {
  errno = error;
  return -1;
}

bool refuse(int error) {
  errno = error;
  return false;
}

// The names of a host path, separators dropped.
std::vector<std::string> parts_of(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

int with_openat2(int root, const std::string& relative, int flags, unsigned mode) {
  struct open_how how = {};
  how.flags = static_cast<unsigned>(flags | O_CLOEXEC);
  how.mode = (flags & O_CREAT) != 0 ? mode : 0;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  // EAGAIN: a rename elsewhere in the tree while ".." was looked up; the kernel asks
  // for another try.
  for (int attempt = 0;; ++attempt) {
    const long fd = syscall(SYS_openat2, root, relative.c_str(), &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno != EAGAIN || attempt == 100) return -1;
  }
}

// The folders a walk has opened below its root, closed when it ends.
class OpenFolders {
 public:
  explicit OpenFolders(int root) : root_(root) {}
  ~OpenFolders() {
    for (int fd : fds_) close(fd);
  }
  OpenFolders(const OpenFolders&) = delete;
  OpenFolders& operator=(const OpenFolders&) = delete;
  int current() const { return fds_.empty() ? root_ : fds_.back(); }
  void enter(int fd) { fds_.push_back(fd); }
  // False at the root: ".." there leads out.
  bool leave() {
    if (fds_.empty()) return false;
    close(fds_.back());
    fds_.pop_back();
    return true;
  }

 private:
  int root_;
  std::vector<int> fds_;
};

// The walk of one name at a time, for kernels without openat2: every folder is opened
// with O_NOFOLLOW | O_DIRECTORY beneath the one before, the file itself with
// O_NOFOLLOW. A symbolic link on the way fails that open (ELOOP or ENOTDIR); its text
// then takes its place among the names still to go, so it is followed only as far as it
// stays beneath the root. ".." leaves the folder last entered, and leads out at the root.
int walk_beneath(int root, const std::string& relative, int flags, unsigned mode) {
  std::vector<std::string> to_go = parts_of(relative);
  if (to_go.empty()) to_go.push_back(".");
  OpenFolders folders(root);
  int links = 0;
  size_t next = 0;
  while (next < to_go.size()) {
    const std::string part = to_go[next++];
    const bool last = next == to_go.size();
    if (part == "." || part == "..") {
      if (part == ".." && !folders.leave()) return fail_with(EXDEV);
      if (last) return openat(folders.current(), ".", flags | O_CLOEXEC, mode);
      continue;
    }
    const int fd =
        last ? openat(folders.current(), part.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode)
             : openat(folders.current(), part.c_str(),
                      O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    const bool opened_link =
        fd >= 0 && (flags & O_PATH) != 0 && fstat(fd, &st) == 0 && S_ISLNK(st.st_mode);
    if (fd >= 0 && !opened_link) {
      if (last) return fd;
      folders.enter(fd);
      continue;
    }
    if (opened_link) close(fd);
    const int error = opened_link ? ELOOP : errno;
    if (error != ELOOP && error != ENOTDIR) return -1;
    char text[PATH_MAX];
    const ssize_t n = readlinkat(folders.current(), part.c_str(), text, sizeof text);
    if (n < 0) return fail_with(error);  // no link: a file where a folder should be
    if (static_cast<size_t>(n) == sizeof text) return fail_with(ENAMETOOLONG);
    if (++links > most_links) return fail_with(ELOOP);
    const std::string target(text, static_cast<size_t>(n));
    if (target.empty()) return fail_with(ENOENT);
    if (target[0] == '/') return fail_with(EXDEV);
    std::vector<std::string> expanded = parts_of(target);
    if (expanded.empty()) expanded.push_back(".");
    expanded.insert(expanded.end(), to_go.begin() + static_cast<std::ptrdiff_t>(next), to_go.end());
    to_go = std::move(expanded);
    next = 0;
  }
  return fail_with(ENOENT);
}

// `path`, a host path, relative to the confining folder; false (EXDEV) when it does
// not lie there as written, nor once the folders on the way are followed.
bool relative_to_root(const std::string& path, std::string* relative) {
  const std::string whole = absolute(path);
  const auto below = [](const std::string& p) {
    if (p.size() == root_path.size()) return std::string(".");
    return p.substr(root_path == "/" ? 1 : root_path.size() + 1);
  };
  if (within(whole, root_path)) {
    *relative = below(whole);
    return true;
  }
  // A folder on the way may be a link to the folder or below it.
  const std::string parent = real_path(parent_of(whole));
  if (!parent.empty() && within(parent, root_path)) {
    *relative = below(parent) + "/" + whole.substr(whole.find_last_of('/') + 1);
    return true;
  }
  errno = EXDEV;
  return false;
}

}  // namespace

bool real_folder_of(const char* name, std::string* folder) {
  std::string found;
  if (std::string(name) == "-") {
    found = real_path(".");
  } else {
    std::string host;
    if (!resolve_name(name, &host)) return false;
    found = real_path(parent_of(absolute(host)));
  }
  if (found.empty()) return false;
  *folder = found;
  return true;
}

Placement placement_of(const char* name, NameUse use, const std::string& folder) {
  std::string host;
  if (!resolve_name(name, &host, use)) return Placement::outside;
  const std::string path = absolute(host);
  std::string real;
  struct stat st;
  if (lstat(path.c_str(), &st) == 0) {
    real = real_path(path);
    if (real.empty()) return S_ISLNK(st.st_mode) ? Placement::link_out : Placement::outside;
  } else {
    // Not there: the real folder that would hold it. When that folder is missing
    // too, nothing can be opened or created there.
    const std::string parent = real_path(parent_of(path));
    if (parent.empty()) return within(path, folder) ? Placement::inside : Placement::outside;
    const size_t slash = path.find_last_of('/');
    real = (parent == "/" ? parent : parent + "/") + path.substr(slash + 1);
  }
  if (within(real, folder)) return Placement::inside;
  return within(path, folder) ? Placement::link_out : Placement::outside;
}

bool confine_opens_to(const std::string& folder) {
  end_confined_opens();
  confined = true;
  root_path = folder;
  root_fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root_fd < 0) return false;
  // The folder opened must be the one found: its path may have changed since.
  const std::string opened = real_path("/proc/self/fd/" + std::to_string(root_fd));
  if (!opened.empty() && opened != folder) {
    close(root_fd);
    root_fd = -1;
    return false;
  }
  return true;
}

void end_confined_opens() {
  if (root_fd >= 0) close(root_fd);
  root_fd = -1;
  root_path.clear();
  confined = false;
  left_folder = false;
}

bool opens_confined() { return confined; }

int open_beneath(int root, const std::string& relative, int flags, unsigned mode) {
  if (relative.empty()) return fail_with(ENOENT);
  if (!pretending && !kernel_lacks_openat2) {
    const int fd = with_openat2(root, relative, flags, mode);
    if (fd >= 0 || errno != ENOSYS) return fd;
    kernel_lacks_openat2 = true;
  }
  return walk_beneath(root, relative, flags, mode);
}

int open_host_file(const std::string& path, int flags, unsigned mode) {
  if (!confined) return open(path.c_str(), flags, mode);
  left_folder = false;
  std::string relative;
  const int fd = root_fd < 0 || !relative_to_root(path, &relative)
                     ? fail_with(EXDEV)
                     : open_beneath(root_fd, relative, flags, mode);
  if (fd < 0 && errno == EXDEV) left_folder = true;
  return fd;
}

bool take_open_left_folder() {
  const bool left = left_folder;
  left_folder = false;
  return left;
}

bool folder_for_create(const std::string& path, int* folder_fd, std::string* base) {
  left_folder = false;
  std::string relative;
  if (root_fd < 0 || !relative_to_root(path, &relative)) {
    left_folder = true;
    return refuse(EXDEV);
  }
  for (int links = 0; links <= most_links; ++links) {
    while (relative.size() > 1 && relative.back() == '/') relative.pop_back();
    const size_t slash = relative.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : relative.substr(0, slash);
    const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return refuse(EISDIR);
    const int fd = open_beneath(root_fd, folder, O_PATH | O_DIRECTORY);
    if (fd < 0) {
      if (errno == EXDEV) left_folder = true;
      return false;
    }
    char text[PATH_MAX];
    const ssize_t n = readlinkat(fd, name.c_str(), text, sizeof text);
    if (n < 0) {
      // No link: the file is created or replaced here.
      *folder_fd = fd;
      *base = name;
      return true;
    }
    close(fd);
    if (static_cast<size_t>(n) == sizeof text) return refuse(ENAMETOOLONG);
    const std::string target(text, static_cast<size_t>(n));
    if (!target.empty() && target[0] == '/') {
      left_folder = true;
      return refuse(EXDEV);
    }
    relative = folder + "/" + target;
  }
  return refuse(ELOOP);
}

void pretend_no_openat2(bool pretend) { pretending = pretend; }
