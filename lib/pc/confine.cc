// Where a host file lies with respect to a folder, symbolic links followed.
#include "pc/confine.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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
