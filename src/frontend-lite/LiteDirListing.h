#pragma once
// The lite program's directory listing: every entry but "." and "..", in the
// system's order, hidden ones included; directories have size 0. Names are
// the file system's bytes, UTF-8 on this system.
#include <list>
#include <string>

#include "host/DirEntry.h"

void liteListDir(const std::string& dir, std::list<DirEntry*>& out);
