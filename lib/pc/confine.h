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
