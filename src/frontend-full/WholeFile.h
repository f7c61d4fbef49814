#pragma once
// Files the settings write for the next start (the run file, the option
// files) are replaced whole or not at all: the text goes to a file beside the
// target first, and only a file whose every byte reached the disk is renamed
// over it. A crash or a full disk never leaves half a statement behind.
#include <string>

// False, with path untouched and nothing left beside it, when the text could
// not be written.
bool writeWholeFile(const std::string& path, const std::string& text);
