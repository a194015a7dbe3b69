// A temporary folder that the test works in; the old working directory comes back after.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
 public:
  // mkdtemp fills in the six X's of the template in place; the old working directory is saved so
  // the destructor can go back to it.
  TempDir() {
    char tmpl[] = "/tmp/qxpc-XXXXXX";
    path_ = mkdtemp(tmpl);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  // The old directory is restored before remove_all, because the folder being removed is the
  // current one.
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  const std::string& path() const { return path_; }
  // Missing parent folders are made first, and the bytes are written in binary, with no line-end
  // translation.
  void write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(path_ + "/" + name).parent_path());
    std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
  }

 private:
  std::string path_;
  std::filesystem::path old_;
};
