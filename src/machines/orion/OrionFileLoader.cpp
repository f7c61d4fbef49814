#include "machines/orion/OrionFileLoader.h"

#include <memory>

#include "core/AddressableDevice.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/Pal.h"

namespace {
constexpr int headerSize = 16;
constexpr int addressOffset = 8;
constexpr int lengthOffset = 10;
constexpr int prefixSize = 77;
constexpr int minFileSize = 32;
constexpr int minPrefixedFileSize = prefixSize + minFileSize;
constexpr int addressSpaceSize = 0x10000;
constexpr uint8_t directoryEnd = 0xFF;

int wordAt(const uint8_t* data, int offset)
{
    return data[offset] | data[offset + 1] << 8;
}
} // namespace

OrionFileLoader::OrionFileLoader()
{
    skipTicks = orionSkipTicks;
}

bool OrionFileLoader::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (FileLoader::setProperty(propertyName, values))
        return true;
    if (propertyName == "ramDiskAddrSpace")
        return borrowObject(values[0], ramDiskAddrSpace);
    return false;
}

bool OrionFileLoader::parseRecord(const uint8_t* data, int size, Record& record)
{
    if (!data || size < minFileSize)
        return false;
    record.offset = 0;
    if (wordAt(data, lengthOffset) == 0) {
        if (size < minPrefixedFileSize)
            return false;
        record.offset = prefixSize;
    }
    record.address = wordAt(data, record.offset + addressOffset);
    record.length = wordAt(data, record.offset + lengthOffset);
    // Signed: an empty program still takes its 16-byte header.
    record.size = ((record.length - 1) | 0x0F) + headerSize + 1;
    return size - record.offset >= record.size;
}

bool OrionFileLoader::loadFile(const std::string& fileName, bool run)
{
    if (run ? !addrSpace : !ramDiskAddrSpace)
        return false;
    int size = 0;
    // Dropped and command-line files are named as the user gave them.
    std::unique_ptr<uint8_t[]> data(palReadFile(fileName, size, false));
    Record record;
    if (!parseRecord(data.get(), size, record))
        return false;
    const uint8_t* bytes = data.get() + record.offset;
    if (!run) {
        writeToRamDisk(bytes, record.size);
        return true;
    }
    // The monitor first sets up the hardware; the program is written once it
    // waits at its prompt, so that its start-up cannot overwrite it.
    if (Cpu8080Compatible* cpu = warmUp())
        cpu->setPC(static_cast<uint16_t>(record.address));
    writeProgram(bytes + headerSize, record);
    return true;
}

void OrionFileLoader::writeToRamDisk(const uint8_t* record, int size)
{
    // A record that reaches the top of the disk loses what lies above it.
    for (int addr = 0; addr < size && addr < addressSpaceSize; ++addr)
        ramDiskAddrSpace->writeByte(addr, record[addr]);
    if (size < addressSpaceSize)
        ramDiskAddrSpace->writeByte(size, directoryEnd);
}

void OrionFileLoader::writeProgram(const uint8_t* program, const Record& record)
{
    for (int i = 0; i < record.length; ++i)
        addrSpace->writeByte((record.address + i) & (addressSpaceSize - 1), program[i]);
}
