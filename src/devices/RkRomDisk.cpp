/*
 * Loads the image into a buffer already filled with 0xFF, so bytes the file does not supply need
 * no later handling.
 */
#include "devices/RkRomDisk.h"

#include "core/LogStream.h"
#include "host/Pal.h"

// With 64 KiB every 16-bit address has its byte.
RkRomDisk::RkRomDisk(const std::string& fileName) : RkRomDisk(fileName, imageSize) {}

RkRomDisk::RkRomDisk(const std::string& fileName, int size) : data(static_cast<size_t>(size), erasedValue)
{
    if (palReadFilePart(fileName, 0, size, data.data()) <= 0)
        // The user has to know where to put the image.
        logStream << "ROM disk file \"" + fileName + "\" cannot be read (looked for at " + palMakeFullPath(fileName) +
                         "): the disk reads 0xFF\n";
}
