// The one name resolver behind every open: DOS names and host names alike.
#pragma once

#include <string>

// What a name is resolved for: a file that is opened, or one that is created (or
// emptied) under that name.
enum class NameUse { open, create };

// Turns a name into a host path. A name may carry the drive prefix C: (the host root);
// both '\' and '/' separate components; a name that starts with a separator is
// absolute, any other is relative to the working directory. An absolute name whose
// leading components are the working directory as DOS reports it (upper case) starts
// from the working directory itself, never from a folder beside it whose name differs
// only in case. Each further component is matched exactly first and otherwise
// case-insensitively (the first match in byte order of the directory's names); one
// with bytes from 0x80 up that matches nothing is tried again as its UTF-8 reading
// (names are code page 437 bytes, host names UTF-8). A component that matches nothing
// is kept as written, and so is the last component of a name for `NameUse::create`
// when it is not there as written or in other case. False for a name on another drive
// or an empty name.
bool resolve_name(const char* name, std::string* host_path, NameUse use = NameUse::open);

// True when something (a file, a folder, a link) stands at the host path `path`.
bool host_path_exists(const std::string& path);
