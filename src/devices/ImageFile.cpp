/*
 * Opening sets the file handle, the size and the write permission together. Block reads and writes
 * then test their start against the stored size and clip the count to it. Closing resets all
 * three, so a failed open leaves an empty, unwritable medium.
 */
#include "devices/ImageFile.h"

#include <algorithm>

#include "core/LogStream.h"

bool ImageFile::open(const std::string& fullName, bool readOnly, const std::string& what)
{
    close();
    if (palIsSpecialFile(fullName)) {
        logStream << what + " \"" + fullName + "\" is not a file\n";
        return false;
    }
    if (!palFileExists(fullName)) {
        logStream << what + " \"" + fullName + "\" does not exist\n";
        return false;
    }
    // With readOnly set, the short-circuit skips the "r+" attempt and the file is opened once,
    // with "r".
    writable = !readOnly && file.open(fullName, "r+");
    if (!writable && !file.open(fullName, "r")) {
        logStream << what + " \"" + fullName + "\" cannot be opened\n";
        return false;
    }
    if (!readOnly && !writable)
        // The medium stays in the drive, as a write-protected one.
        logStream << what + " \"" + fullName + "\" cannot be written: opened read-only\n";
    size = file.getSize();
    if (size < 0 || size >= maxSize) {
        logStream << what + " \"" + fullName + "\" is too large\n";
        close();
        return false;
    }
    return true;
}

void ImageFile::close()
{
    file.close();
    size = 0;
    writable = false;
}

void ImageFile::read(int64_t pos, uint8_t* buffer, int count)
{
    // Zeros go in first, so an early return or a short file needs no further filling: with size
    // 1000, 512 bytes at 512 give 488 from the file and 24 zeros.
    std::fill(buffer, buffer + count, 0);
    if (!file.isOpen() || pos < 0 || pos >= size)
        return;
    int64_t inside = std::min<int64_t>(count, size - pos);
    file.seek(pos);
    for (int64_t i = 0; i < inside; ++i)
        buffer[i] = file.read8();
}

void ImageFile::write(int64_t pos, const uint8_t* data, int count)
{
    if (!isWritable() || pos < 0 || pos >= size)
        return;
    int64_t inside = std::min<int64_t>(count, size - pos);
    file.seek(pos);
    for (int64_t i = 0; i < inside; ++i)
        file.write8(data[i]);
    file.flush();
}
