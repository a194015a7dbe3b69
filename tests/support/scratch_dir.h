// A fresh folder made the working directory for the length of a test.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    old_cwd_ = std::filesystem::current_path();
    // Digits and lower case only, so that no other folder differs from it in case alone.
    path_ = std::filesystem::temp_directory_path() / ("qx-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
    path_ = std::filesystem::current_path();
  }
  ~ScratchDir() {
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(path_);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // A device to write to, "null" or "full": as root, a node of its own made in this
  // folder, so that a fault that replaced the device instead of writing to it would
  // replace only that node, never the system's; otherwise (or where the folder takes
  // no devices) the system's own, which a user cannot replace.
  std::string device(const std::string& which) {
    const std::string system = "/dev/" + which;
    if (geteuid() != 0) return system;
    const std::string own = (path_ / ("dev-" + which)).string();
    const dev_t number = makedev(1, which == "full" ? 7 : 3);
    if (mknod(own.c_str(), S_IFCHR | 0666, number) != 0) return system;
    const int fd = ::open(own.c_str(), O_WRONLY);
    if (fd < 0) {
      unlink(own.c_str());
      return system;
    }
    close(fd);
    return own;
  }

  // The folder as DOS reports it: upper case, backslashes, no leading backslash.
  std::string dos_dir() const {
    std::string dos;
    for (char c : path_.string().substr(1)) {
      if (c == '/') c = '\\';
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      dos += c;
    }
    return dos;
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / name).parent_path());
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path old_cwd_;
  std::filesystem::path path_;
};
