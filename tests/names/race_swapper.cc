// Keeps turning files of the working directory into symbolic links and back, as fast as
// renames go, until SIGTERM (or ten minutes): race_swapper COUNT_FILE LINK_TARGET NAME...
//
// Each NAME is, in turn, a hard link of NAME.master (a plain file) and a symbolic link
// to LINK_TARGET. Each is put in place by a rename over NAME, so NAME is never missing:
// an open of it finds one or the other.
//
// How many swaps it has made is written to COUNT_FILE after the first round, on
// SIGUSR1 and at the end, so that a test can tell how much it raced: a loaded machine
// may give it little time.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stop = 0;
volatile sig_atomic_t tell = 0;

void write_count(const std::string& file, unsigned long swaps) {
  const std::string partial = file + ".partial";
  if (FILE* out = std::fopen(partial.c_str(), "w")) {
    std::fprintf(out, "%lu\n", swaps);
    std::fclose(out);
    std::rename(partial.c_str(), file.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: race_swapper COUNT_FILE LINK_TARGET NAME...\n");
    return 2;
  }
  signal(SIGTERM, [](int) { stop = 1; });
  signal(SIGUSR1, [](int) { tell = 1; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  const std::string count_file = argv[1];
  const std::string target = argv[2];
  const std::vector<std::string> names(argv + 3, argv + argc);
  unsigned long swaps = 0;
  for (unsigned long round = 0; !stop && std::chrono::steady_clock::now() < end; ++round) {
    for (const std::string& name : names) {
      const std::string prepared = "." + name + ".swap";
      unlink(prepared.c_str());
      const bool as_link = round % 2 == 0;
      const int made = as_link ? symlink(target.c_str(), prepared.c_str())
                               : link((name + ".master").c_str(), prepared.c_str());
      if (made != 0 || rename(prepared.c_str(), name.c_str()) != 0) {
        std::perror(name.c_str());
        write_count(count_file, swaps);
        return 1;
      }
      ++swaps;
    }
    if (round == 0 || tell) {
      tell = 0;
      write_count(count_file, swaps);
    }
  }
  write_count(count_file, swaps);
  return 0;
}
