/*
 * Writes the text to a sibling file, forces it to disk and closes it, then renames it over the
 * target in one step.
 */
#include "frontend-full/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool writeAll(int fd, const std::string& text)
{
    // write may take fewer bytes than asked: after 4 of 10, the next call starts at offset 4 with
    // 6 left.
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

bool writeWholeFile(const std::string& path, const std::string& text)
{
    if (path.empty())
        return false;
    // Beside the target, so that the rename stays on one file system.
    std::string temporary = path + ".new";
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, text) && fsync(fd) == 0;
    // close comes first in the condition so that the descriptor is released even after a failed
    // write.
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}
