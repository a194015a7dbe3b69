// --safer: the names a document gives ("req", "include", "file") stay inside the
// document's own folder.
#pragma once

#include <string_view>

#include "pc/names.h"

// Confines every name the document gives from now on to the folder of the document
// `document_name` names ("-": standard input, whose folder is the working directory).
// The folder is opened now, and every file is then opened (or created) beneath it in
// one step with the check of its name (pc/confine.h). When that folder cannot be
// found, every such name is refused.
void confine_names(const char* document_name);
// Back to no confinement, the default.
void reset_confinement();

// True when the document may use the name `written` (as the command gives it), which
// is opened as `opened_as` (for `use`). Otherwise shows a message naming it, waits for a
// key and returns false: the command then has no effect.
bool name_allowed(std::string_view written, const char* opened_as, NameUse use);

// True when the document may use the name `written` for a file made in a folder the
// user chose (the output folder of --outdir): judged as written alone, it is neither
// absolute, nor on a drive, nor leads up with "..". Otherwise as name_allowed.
bool written_name_allowed(std::string_view written);

// After an open or create of the name `written` failed: true when it failed because
// the name led out of the folder by the time it was opened (a symbolic link put in
// the way since name_allowed), after showing the message name_allowed would show.
bool refused_when_opened(std::string_view written);
