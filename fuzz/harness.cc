// The scratch folder and the open guard of the fuzz targets.
#include "harness.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool armed = false;
int opens_left = 0;
long long bytes_left = 0;  // of the files opened for reading
std::string start_dir;

void remove_entries(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  while (struct dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::string path = dir + "/" + e->d_name;
    if (unlink(path.c_str()) != 0) {
      remove_entries(path);
      rmdir(path.c_str());
    }
  }
  closedir(d);
}

void remove_scratch() {
  remove_entries(scratch_dir());
  rmdir(scratch_dir().c_str());
}

bool has_parent_component(const char* path) {
  for (const char* p = path; *p != 0;) {
    if (p[0] == '.' && p[1] == '.' && (p[2] == '/' || p[2] == 0)) return true;
    const char* slash = std::strchr(p, '/');
    if (slash == nullptr) break;
    p = slash + 1;
  }
  return false;
}

// Inside a run only names inside the scratch folder may be opened, and only so many.
bool open_allowed(const char* path) {
  if (!armed) return true;
  if (std::strcmp(path, "/dev/null") == 0) return true;
  if (opens_left <= 0 || has_parent_component(path)) return false;
  if (path[0] == '/') {
    const std::string& dir = scratch_dir();
    if (std::strncmp(path, dir.c_str(), dir.size()) != 0 || path[dir.size()] != '/') {
      return false;
    }
  }
  --opens_left;
  return true;
}

}  // namespace

// Every open of the code under test comes through here.
extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (!open_allowed(path)) {
    errno = EACCES;
    return -1;
  }
  const int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  // A file opened for reading spends its size, whatever of it is read.
  struct stat st;
  if (armed && fd >= 0 && (flags & O_ACCMODE) == O_RDONLY && fstat(fd, &st) == 0 &&
      S_ISREG(st.st_mode)) {
    bytes_left -= st.st_size;
    if (bytes_left < 0) {
      close(fd);
      errno = EACCES;
      return -1;
    }
  }
  return fd;
}

const std::string& scratch_dir() {
  // Never destroyed, so the clean-up at exit can still use it.
  static const std::string* dir = [] {
    // In $TMPDIR when set: scripts/fuzz.sh points it at a folder it removes, since a
    // run that ends on a finding leaves without the clean-up at exit.
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && *tmp != 0 ? tmp : "/tmp") + "/qxfuzz.XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    auto* made = new std::string(name);
    std::atexit(remove_scratch);
    return made;
  }();
  return *dir;
}

void enter_scratch(int open_budget, long long byte_budget) {
  if (start_dir.empty()) {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) std::abort();
    start_dir = cwd;
  }
  remove_entries(scratch_dir());
  if (chdir(scratch_dir().c_str()) != 0) std::abort();
  opens_left = open_budget;
  bytes_left = byte_budget;
  armed = true;
}

void leave_scratch() {
  armed = false;
  if (chdir(start_dir.c_str()) != 0) std::abort();
}

void write_scratch_file(const std::string& name, std::string_view bytes) {
  const bool was_armed = armed;
  armed = false;  // the harness's own files do not count against the budget
  std::string path = scratch_dir() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  armed = was_armed;
}

void silence_stdout() {
  int fd = static_cast<int>(syscall(SYS_openat, AT_FDCWD, "/dev/null", O_WRONLY));
  if (fd < 0 || dup2(fd, 1) < 0) std::abort();
  close(fd);
}

std::vector<std::string_view> split_parts(std::string_view data, size_t max_parts) {
  std::vector<std::string_view> parts;
  constexpr std::string_view separator = "\n%%\n";
  while (parts.size() + 1 < max_parts) {
    size_t at = data.find(separator);
    if (at == std::string_view::npos) break;
    parts.push_back(data.substr(0, at + 1));
    data.remove_prefix(at + separator.size());
  }
  parts.push_back(data);
  return parts;
}
