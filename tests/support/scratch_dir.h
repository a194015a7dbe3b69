// A fresh folder made the working directory for the length of a test.
#pragma once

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
