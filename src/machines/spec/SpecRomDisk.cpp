#include "machines/spec/SpecRomDisk.h"

#include "core/LogStream.h"
#include "host/Pal.h"

SpecRomDisk::SpecRomDisk(const std::string& fileName) : image(imageSize, erasedValue)
{
    if (palReadFilePart(fileName, 0, imageSize, image.data()) <= 0)
        // The user has to know where to put the image.
        logStream << "ROM disk file \"" + fileName + "\" cannot be read (looked for at " + palMakeFullPath(fileName) +
                         "): the disk reads 0xFF\n";
}
