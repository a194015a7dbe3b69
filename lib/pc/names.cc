#include "pc/names.h"

#include <dirent.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool is_separator(char c) { return c == '\\' || c == '/'; }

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

bool has_upper_half(const std::string& s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The code page 437 bytes of `name` as UTF-8; empty when they cannot be converted.
std::string cp437_as_utf8(const std::string& name) {
  static iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in = name;
  std::string out(name.size() * 4, '\0');  // no CP437 character takes more than 3 bytes
  char* inp = in.data();
  size_t in_left = in.size();
  char* outp = out.data();
  size_t out_left = out.size();
  if (iconv(cd, &inp, &in_left, &outp, &out_left) == static_cast<size_t>(-1)) return {};
  out.resize(out.size() - out_left);
  return out;
}

// The entry of `dir` that `component` names: as written, in other case, or (for bytes
// from 0x80 up) as the UTF-8 reading of either; empty when there is none.
std::string match_component(const std::string& dir, const std::string& component,
                            bool last_created) {
  const std::string base = dir.empty() ? std::string() : (dir.back() == '/' ? dir : dir + '/');
  if (exists(base + component)) return component;
  std::string match = case_insensitive_match(dir, component);
  if (!match.empty() || last_created || !has_upper_half(component)) return match;
  const std::string utf8 = cp437_as_utf8(component);
  if (utf8.empty()) return {};
  if (exists(base + utf8)) return utf8;
  return case_insensitive_match(dir, utf8);
}

// The components of a name, separators dropped.
std::vector<std::string> components_of(const char* p) {
  std::vector<std::string> parts;
  while (*p != 0) {
    while (is_separator(*p)) ++p;
    if (*p == 0) break;
    const char* end = p;
    while (*end != 0 && !is_separator(*end)) ++end;
    parts.emplace_back(p, static_cast<size_t>(end - p));
    p = end;
  }
  return parts;
}

// How many leading components of an absolute name spell the working directory as DOS
// reports it (its components upper-cased), with the working directory's host path in
// *cwd; 0 when they do not (or the working directory is the root).
size_t working_directory_prefix(const std::vector<std::string>& parts, std::string* cwd) {
  char buf[PATH_MAX];
  if (getcwd(buf, sizeof buf) == nullptr) return 0;
  const std::vector<std::string> own = components_of(buf);
  if (own.empty() || own.size() > parts.size()) return 0;
  for (size_t i = 0; i < own.size(); ++i) {
    std::string dos = own[i];
    for (char& c : dos) c = upper(c);
    if (parts[i] != dos) return 0;
  }
  *cwd = buf;
  return own.size();
}

}  // namespace

bool resolve_name(const char* name, std::string* host_path, NameUse use) {
  if (name == nullptr || name[0] == 0) return false;
  const char* p = name;
  if (p[1] == ':') {
    if (p[0] != 'C' && p[0] != 'c') return false;
    p += 2;
  }
  const bool absolute = is_separator(*p);
  const std::vector<std::string> parts = components_of(p);
  if (parts.empty() && !absolute) return false;
  std::string path = absolute ? "/" : "";
  size_t first = 0;
  if (absolute) {
    std::string cwd;
    first = working_directory_prefix(parts, &cwd);
    if (first > 0) path = cwd;
  }
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string& component = parts[i];
    std::string base = path;
    if (!base.empty() && base.back() != '/') base += '/';
    std::string entry = component;
    if (component != "." && component != "..") {
      const bool last_created = use == NameUse::create && i + 1 == parts.size();
      std::string match = match_component(path, component, last_created);
      if (!match.empty()) entry = match;
    }
    path = base + entry;
  }
  *host_path = path;
  return true;
}

bool host_path_exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}
