// Keeping the names an untrusted document gives inside one host folder.
#pragma once

#include <string>

#include "pc/names.h"

// The real host folder (symbolic links followed) that holds the file `name` names, found
// as every open finds it; for "-", standard input, the working directory. False when
// there is none.
bool real_folder_of(const char* name, std::string* folder);

enum class Placement {
  inside,    // the file is in `folder` or below it
  outside,   // the name itself leads elsewhere
  link_out,  // the name is inside, but a symbolic link on the way leads out
};

// Where the file `name` names, found as an open or a create (`use`) finds it, lies
// once symbolic links are followed, with respect to the real host folder `folder`. A
// file that is not there is judged by the folder that would hold it; a symbolic link
// that leads nowhere counts as leading out, since creating the file would follow it.
Placement placement_of(const char* name, NameUse use, const std::string& folder);

// --- Opens beneath the folder. While confinement is on, every open and create made
// through the name resolver (DOS handle opens, text streams, the files they create)
// happens beneath a descriptor of the folder, opened once when confinement starts: a
// name is first resolved to a host path as always, and that path, taken relative to
// the folder, is then opened by the kernel in one step that refuses to leave the
// folder, whatever symbolic links are put in the way meanwhile. The check above says
// why a name is refused; this open is what decides.

// Confines the opens to the real host folder `folder`. False, with every open then
// refused, when it cannot be opened or is not that folder.
bool confine_opens_to(const std::string& folder);
// Back to plain opens, the default.
void end_confined_opens();
bool opens_confined();

// Opens the host file `path` as open(2) would with `flags` and `mode`; while confined,
// beneath the folder. -1 with errno set on failure; EXDEV when the name leads out of
// the folder.
int open_host_file(const std::string& path, int flags, unsigned mode = 0);
// True when an open or create beneath the folder was refused since the last call
// because its name leads out of the folder (a symbolic link put in the way since the
// check).
// Cleared by the call.
bool take_open_left_folder();

// While confined: the folder that holds the file `path` names once symbolic links on
// the way and the file's own links are followed beneath the folder, opened into
// *folder_fd (O_PATH), with the file's name in it in *base. A link that leads out, or
// nowhere but out, is refused (EXDEV).
bool folder_for_create(const std::string& path, int* folder_fd, std::string* base);

// Opens `relative` (a host path relative to the folder `root`) beneath `root`: with
// openat2's RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS where the kernel has it, or else by
// a walk of one name at a time that follows each symbolic link itself, only while it
// stays beneath. An absolute symbolic link is refused either way. -1 with errno on
// failure: EXDEV for a name that leads out.
int open_beneath(int root, const std::string& relative, int flags, unsigned mode = 0);

// For tests: the walk of one name at a time is used as if the kernel lacked openat2.
void pretend_no_openat2(bool pretend);
