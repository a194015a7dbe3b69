#include "tool_io.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace tool_io {

namespace {
const char* program = "";
}  // namespace

void set_program(const char* name) { program = name; }

void report(std::string_view where, std::string_view message) {
  std::cerr << program << ": " << where << ": " << message << '\n';
}

bool read_input(const std::string& name, std::string* bytes) {
  if (name == "-") {
    std::ostringstream all;
    all << std::cin.rdbuf();
    *bytes = std::move(all).str();
    if (!std::cin.bad()) return true;
    report("standard input", "cannot read");
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    report(name, std::strerror(errno));
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    report(name, "cannot read");
    return false;
  }
  return true;
}

bool write_output(const std::string& name, const std::string& bytes) {
  if (name.empty() || name == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (std::cout) return true;
    report("standard output", "cannot write");
    return false;
  }
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  if (!out) {
    report(name, std::strerror(errno));
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) return true;
  report(name, "cannot write");
  return false;
}

int usage_error(std::string_view message) {
  std::cerr << program << ": " << message << "\nTry '" << program << " --help'.\n";
  return exit_usage;
}

}  // namespace tool_io
