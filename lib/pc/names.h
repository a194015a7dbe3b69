// The one name resolver behind every open: DOS names and host names alike.
#pragma once

#include <string>

// Turns a name into a host path. A name may carry the drive prefix C: (the host root);
// both '\' and '/' separate components; a name that starts with a separator is
// absolute, any other is relative to the working directory. Each component is matched
// exactly first and otherwise case-insensitively (the first match in byte order of the
// directory's names); a component that matches nothing is kept as written. False for a
// name on another drive or an empty name.
bool resolve_name(const char* name, std::string* host_path);
