// Fuzz target: qxprint's reader and printer model together. The first byte chooses the
// printer (9 or 24 pins, auto line feed, starting pitch); the rest is the printer
// stream, read once whole and once in pieces. Every glyph must lie on its page with a
// code other than NUL, every rule must run left to right, and both readings must give the
// same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "printer_model.h"
#include "reader.h"

namespace {

using namespace qxprint;

// A short digest of every page, checked as it comes.
class Checker : public PageSink {
 public:
  explicit Checker(const PrinterSettings& settings) : settings_(settings) {}

  void page(const Page& page) override {
    uint64_t digest = static_cast<uint64_t>(page.number);
    for (const Glyph& g : page.glyphs) {
      // Control codes and DEL print only as pictures (ESC ( ^); NUL never does.
      if (g.code == 0) std::abort();
      if (g.x < 0 || g.y < 0 || g.width <= 0) std::abort();
      // A glyph starts inside the page it is on (ESC C can shorten the page under it).
      if (g.y >= std::max<Units>(settings_.form_length, fraction(127 * 255, 60))) std::abort();
      digest = digest * 31 + static_cast<uint64_t>(g.x) * 7 + static_cast<uint64_t>(g.y) + g.code;
    }
    for (const Rule& r : page.rules) {
      if (r.x1 <= r.x0 || r.x0 < 0) std::abort();
      digest = digest * 17 + static_cast<uint64_t>(r.x1 - r.x0);
    }
    digests.push_back(digest);
  }

  std::vector<uint64_t> digests;

 private:
  PrinterSettings settings_;
};

std::vector<uint64_t> print(std::span<const uint8_t> data, const PrinterSettings& settings,
                            size_t piece) {
  Checker checker(settings);
  PrinterModel model(settings, checker);
  Reader reader(settings.pins);
  for (size_t at = 0; at < data.size(); at += piece) {
    reader.feed(data.subspan(at, std::min(piece, data.size() - at)), model);
  }
  reader.finish(model);
  model.finish();
  return checker.digests;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  PrinterSettings settings;
  settings.pins = data[0] & 1 ? 9 : 24;
  settings.auto_lf = data[0] & 2;
  static constexpr int pitches[] = {10, 12, 15, 17, 20, 10, 10, 10};
  settings.cpi = pitches[(data[0] >> 2) & 7];
  const std::span<const uint8_t> stream(data + 1, size - 1);
  const std::vector<uint64_t> whole = print(stream, settings, stream.size() + 1);
  const std::vector<uint64_t> pieces = print(stream, settings, 1 + data[0] % 7);
  if (whole != pieces) std::abort();
  return 0;
}
