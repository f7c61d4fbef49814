/*
 * Loads the file once, in the constructor, and serves reads from that buffer. As with Ram, a
 * property change or destruction invalidates the direct pages that point into it.
 */
#include "bus/Rom.h"

#include <cstring>

#include "bus/AddrSpace.h"
#include "core/LogStream.h"
#include "host/Pal.h"

Rom::Rom(const std::string& fileName, int size) : size(size)
{
    if (size <= 0) {
        logStream << "ROM \"" + fileName + "\": size " + std::to_string(size) + " is not a memory size\n";
        // data stays null here, so directByte finds no byte and reads answer 0xFF.
        return;
    }
    data.reset(new uint8_t[size]);
    // Filled before the read, so that whatever a short file does not overwrite is already 0xFF.
    std::memset(data.get(), erasedValue, static_cast<size_t>(size));
    int count = palReadFilePart(fileName, 0, size, data.get());
    fileSize = count > 0 ? count : 0;
    if (count <= 0) {
        // Reached for a count of 0 as well as a negative one. Without the buffer getSize answers
        // 0, while the size member keeps the requested value.
        data.reset();
        // The user has to know where to put the file.
        logStream << "ROM file \"" + fileName + "\" cannot be read (looked for at " + palMakeFullPath(fileName) +
                         "): the memory reads 0xFF\n";
    } else if (count < size) {
        logStream << "ROM file \"" + fileName + "\" holds " + std::to_string(count) + " of " + std::to_string(size) +
                         " bytes: the rest reads 0xFF\n";
    }
}

Rom::~Rom()
{
    AddrSpace::layoutChanged();
}

uint8_t Rom::readByte(int addr)
{
    uint8_t* byte = directByte(addr);
    return byte ? *byte : 0xFF;
}

bool Rom::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (!AddressableDevice::setProperty(propertyName, values))
        return false;
    AddrSpace::layoutChanged();
    return true;
}
