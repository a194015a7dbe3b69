// Several documents formatted into one folder (--outdir): each by a run of its own, the
// same run a single document gets, in a child process; -j of them at once, progress on
// a terminal, a summary at the end.
#pragma once

#include <string>
#include <string_view>

#include "options.h"

using DocumentRun = int (*)(const FormatterOptions& options);

// Formats every document of `options` with `run`, each written to the folder
// options.outdir; returns the worst of the runs' exit statuses (see worse_status).
int format_documents(const FormatterOptions& options, DocumentRun run);

// The name of a document's output in `folder`: the document's name without its folder
// and extension, and `extension` ("docs/memo.txt", ".prn": "FOLDER/memo.prn").
std::string output_name(std::string_view folder, std::string_view document,
                        std::string_view extension);

// The worse of two exit statuses: output not written (3), then nothing formatted (1, 2),
// then formatted with messages (4), then formatted (0).
int worse_status(int a, int b);
