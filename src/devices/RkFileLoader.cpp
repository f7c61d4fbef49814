#include "devices/RkFileLoader.h"

#include <memory>

#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"

namespace {
constexpr uint8_t syncByte = 0xE6;
constexpr int headerSize = 4;     // start and end, two bytes each
constexpr int minFileSize = 9;    // a header, one byte and the shortest tail
constexpr int minTailSize = 2;    // bytes that must follow the data
constexpr int trailerSize = 3;    // E6 and the two checksum bytes
constexpr int basicHeaderStart = 0xD3D3;
constexpr int syncHeaderStart = 0xE6E6;

// The offset of the first E6 at or after from, or -1.
int findSync(const uint8_t* data, int size, int from)
{
    for (int i = from; i < size; ++i)
        if (data[i] == syncByte)
            return i;
    return -1;
}
} // namespace

RkFileLoader::RkFileLoader()
{
    multiblockAvailable = true;
}

bool RkFileLoader::parseBlock(const uint8_t* data, int size, bool multiblock, Block& block)
{
    if (!data || size < minFileSize)
        return false;
    int pos = data[0] == syncByte ? 1 : 0;
    int n = size - pos;
    block.start = data[pos] << 8 | data[pos + 1];
    block.end = data[pos + 2] << 8 | data[pos + 3];
    pos += headerSize;
    n -= headerSize;
    if (block.start == basicHeaderStart || block.start == syncHeaderStart)
        return false;
    // The length is counted, never wrapped: 0000-FFFF is the whole 64 KiB
    // and needs every byte of it. An end below the start is an empty block.
    int len = block.start <= block.end ? block.end - block.start + 1 : 0;
    if (n < len + minTailSize)
        return false;
    block.dataOffset = pos;
    pos += len;
    n -= len;

    block.remaining = 0;
    int trailer = findSync(data, size, pos);
    if (trailer >= 0 && size - trailer > trailerSize) {
        int next = trailer + trailerSize;
        block.remaining = size - next;
        if (multiblock && block.remaining > 0) {
            int nextBlock = findSync(data, size, next);
            block.remaining = nextBlock >= 0 ? size - nextBlock : 0;
        }
    }
    return true;
}

bool RkFileLoader::loadFile(const std::string& fileName, bool run)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> data = readProgramFile(fileName, size);
    if (!data)
        return false;
    Block block;
    bool multiblock = allowMultiblock && tapeRedirector;
    if (!parseBlock(data.get(), size, multiblock, block))
        return false;
    if (block.start <= block.end) {
        const uint8_t* p = data.get() + block.dataOffset;
        for (int a = block.start; a <= block.end; ++a)
            addrSpace->writeByte(a, *p++);
    }
    data.reset();
    if (!run)
        return true;
    if (Cpu8080Compatible* cpu = warmUp()) {
        cpu->setPC(static_cast<uint16_t>(block.start));
        if (multiblock)
            handOverToTape(fileName, size, block.remaining);
    }
    return true;
}
