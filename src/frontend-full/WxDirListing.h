#pragma once
// The full program's directory listing: the sub-directories first, then the
// files, each group in the system's order; hidden entries (names beginning
// with ".") are left out, and so are "." and "..". Directories have size 0; a
// file of 4 GiB or more has the largest size the entry can hold. Times are
// the last modification in local time.
#include <list>
#include <string>

#include "host/DirEntry.h"

void wxListDir(const std::string& dir, std::list<DirEntry*>& out);
