#include "pc/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(const char* a, const std::string& b) {
  size_t i = 0;
  for (; a[i] != 0 && i < b.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return a[i] == 0 && i == b.size();
}

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The directory entry of `dir` that matches `component` ignoring case, the first in
// byte order; empty when there is none.
std::string case_insensitive_match(const std::string& dir, const std::string& component) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (struct dirent* e = readdir(d)) {
    if (same_ignoring_case(e->d_name, component) && (best.empty() || best > e->d_name)) {
      best = e->d_name;
    }
  }
  closedir(d);
  return best;
}

}  // namespace

bool resolve_name(const char* name, std::string* host_path) {
  if (name == nullptr || name[0] == 0) return false;
  const char* p = name;
  if (p[1] == ':') {
    if (p[0] != 'C' && p[0] != 'c') return false;
    p += 2;
  }
  std::string path;
  const bool absolute = (*p == '\\' || *p == '/');
  if (absolute) path = "/";
  bool any = false;
  while (*p != 0) {
    while (*p == '\\' || *p == '/') ++p;
    if (*p == 0) break;
    const char* end = p;
    while (*end != 0 && *end != '\\' && *end != '/') ++end;
    std::string component(p, static_cast<size_t>(end - p));
    p = end;
    std::string base = path;
    if (!base.empty() && base.back() != '/') base += '/';
    std::string candidate = base + component;
    if (component != "." && component != ".." && !exists(candidate)) {
      std::string match = case_insensitive_match(path.empty() ? "." : path, component);
      if (!match.empty()) candidate = base + match;
    }
    path = candidate;
    any = true;
  }
  if (!any && !absolute) return false;
  *host_path = path;
  return true;
}
