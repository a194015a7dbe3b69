// Writing the formatted output.
#include "output.h"

#include "text_stream.h"

namespace {
std::string* capture_sink = nullptr;
}  // namespace

void out_write(const char* data, size_t n) {
  if (n == 0) return;
  if (capture_sink != nullptr) {
    capture_sink->append(data, n);
    return;
  }
  dos_stdout().write(data, n);
}

void out_capture(std::string* sink) { capture_sink = sink; }
