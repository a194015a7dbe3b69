// Keeps turning files of the working directory into symbolic links and back, as fast as
// renames go, for a bounded time: race_swapper SECONDS LINK_TARGET NAME...
//
// Each NAME is, in turn, a hard link of NAME.master (a plain file) and a symbolic link
// to LINK_TARGET. Each is put in place by a rename over NAME, so NAME is never missing:
// an open of it finds one or the other.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: race_swapper SECONDS LINK_TARGET NAME...\n");
    return 2;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
  const std::string target = argv[2];
  const std::vector<std::string> names(argv + 3, argv + argc);
  for (unsigned long round = 0; std::chrono::steady_clock::now() < end; ++round) {
    for (const std::string& name : names) {
      const std::string prepared = "." + name + ".swap";
      unlink(prepared.c_str());
      const bool as_link = round % 2 == 0;
      const int made = as_link ? symlink(target.c_str(), prepared.c_str())
                               : link((name + ".master").c_str(), prepared.c_str());
      if (made != 0 || rename(prepared.c_str(), name.c_str()) != 0) {
        std::perror(name.c_str());
        return 1;
      }
    }
  }
  return 0;
}
