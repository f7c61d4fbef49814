/*
 * Puts a program file into the machine's memory and can start it. parse checks the layout and
 * fills in a Program without touching memory, so a refused file leaves the machine as it was.
 * loadFile then writes the data through addrSpace and, when asked to run, resets the platform,
 * lets it run for a while and sets the processor's PC to the start address.
 */
#include "machines/spec/SpecFileLoader.h"

#include <memory>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"

namespace {
constexpr uint8_t syncByte = 0xE6;
constexpr uint8_t nameMark = 0xD9;
constexpr int nameMarks = 3;
constexpr int minFileSize = 7;    // addresses, and more
constexpr int minAfterName = 7;   // the same after a name block
constexpr int addressBytes = 4;
constexpr int checksumBytes = 2;
constexpr int basicHeaderStart = 0xD3D3;
constexpr int syncHeaderStart = 0xE6E6;
constexpr int addressSpaceSize = 0x10000;
} // namespace

bool SpecFileLoader::parse(const uint8_t* data, int size, Program& program)
{
    if (!data || size < minFileSize)
        return false;
    int pos = data[0] == syncByte ? 1 : 0;
    if (size - pos >= nameMarks && data[pos] == nameMark && data[pos + 1] == nameMark && data[pos + 2] == nameMark) {
        pos += nameMarks;
        // The name carries no length, so its end is found by searching; a file that ends before
        // the next sync byte is refused.
        while (pos < size && data[pos] != syncByte)
            ++pos;
        if (pos == size)
            return false;
        ++pos;
        if (size - pos < minAfterName)
            return false;
    }
    if (size - pos < addressBytes)
        return false;
    program.start = data[pos] | data[pos + 1] << 8;
    program.end = data[pos + 2] | data[pos + 3] << 8;
    pos += addressBytes;
    if (program.start == basicHeaderStart || program.start == syncHeaderStart)
        return false;
    // A whole block is end - start + 1 bytes, 65536 for 0000-FFFF; an end
    // below the start writes nothing but still claims the wrapped length.
    const int length = program.start <= program.end ? program.end - program.start + 1
                                                     : (program.end - program.start + 1) & (addressSpaceSize - 1);
    // Start 0200 and end 0100 give -FF, masked to FF01, so 65281 bytes must follow although
    // loadFile writes none.
    if (size - pos < length)
        return false;
    program.dataOffset = pos;
    program.hasChecksum = size - pos - length >= checksumBytes;
    return true;
}

bool SpecFileLoader::loadFile(const std::string& fileName, bool run)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> data = readProgramFile(fileName, size);
    Program program;
    if (!parse(data.get(), size, program))
        return false;
    if (program.start <= program.end) {
        const uint8_t* p = data.get() + program.dataOffset;
        // The counter is an int because a 16-bit one could never pass an end of FFFF.
        for (int a = program.start; a <= program.end; ++a)
            addrSpace->writeByte(a, *p++);
    }
    data.reset();
    if (!program.hasChecksum)
        logStream << "Warning: no checksum in file " + fileName + "\n";
    if (!run || !platform)
        return true;
    // The hooks stay enabled: this machine's tape hooks wait out the reset.
    platform->reset();
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(platform->getCpu());
    if (cpu && theEmulation) {
        // The firmware gets its start-up time before PC is changed. The casts make the product a
        // 64-bit one.
        theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(skipTicks) * static_cast<uint64_t>(cpu->getClockDivider()));
        cpu->setPC(static_cast<uint16_t>(program.start));
    }
    return true;
}
