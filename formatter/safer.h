// --safer: the names a document gives ("req", "include", "file") stay inside the
// document's own folder.
#pragma once

#include <string_view>

#include "pc/names.h"

// Confines every name the document gives from now on to the folder of the document
// `document_name` names ("-": standard input, whose folder is the working directory).
// When that folder cannot be found, every such name is refused.
void confine_names(const char* document_name);
// Back to no confinement, the default.
void reset_confinement();

// True when the document may use the name `written` (as the command gives it), which
// is opened as `opened_as` (for `use`). Otherwise shows a message naming it, waits for a
// key and returns false: the command then has no effect.
bool name_allowed(std::string_view written, const char* opened_as, NameUse use);
