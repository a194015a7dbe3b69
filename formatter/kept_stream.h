// The printer stream of a run kept aside for a format made from it (OtherFormat's
// render, -T pdf): while the document is formatted, standard output is an unnamed
// temporary file (in TMPDIR, else /tmp; a memory file where none can be made), so that
// a long stream does not sit in the program's memory; at the end standard output is
// put back and the format renders the stream into it.
#pragma once

#include <optional>

struct FormatterOptions;

class KeptPrinterStream {
 public:
  KeptPrinterStream() = default;
  KeptPrinterStream(const KeptPrinterStream&) = delete;
  KeptPrinterStream& operator=(const KeptPrinterStream&) = delete;
  ~KeptPrinterStream();

  // For a run whose format renders the printer stream: refuses a terminal as standard
  // output when the format is no terminal's (a usage error: exit status 1), then sends
  // standard output to the temporary. Returns the exit status when the run ends here
  // (said on standard error), nothing when it goes on; a run of another format is left
  // as it is.
  std::optional<int> begin(const FormatterOptions& options);
  // The printer stream is complete and flushed: standard output is put back and the
  // stream rendered into it. False when that failed (said); true when nothing was kept.
  bool render(const FormatterOptions& options);

 private:
  int stream_ = -1;  // the temporary
  int saved_ = -1;   // standard output as it was; -1 when it was closed
};
