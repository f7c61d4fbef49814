/*
 * Puts a program file into the emulated memory and leaves the processor ready to go on from there.
 * loadFile finds the processor and its address space, reads the whole file and lets the name pick
 * loadImage or loadBasic. Both check their input before they touch the machine, then call warmUp,
 * clear the first 256 bytes and write through addrSpace, while the VectorAddrSpace pointer serves
 * to switch the boot ROM and read it. loadBasic also runs the machine midway, so the interpreter
 * is up before the program text goes in.
 */
#include "machines/vector/VectorFileLoader.h"

#include <memory>

#include "bus/Rom.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/Pal.h"
#include "machines/vector/VectorAddrSpace.h"

namespace {

constexpr int addressSpaceSize = 0x10000;
constexpr int zeroPageEnd = 0x0100;

// The boot ROM's load-progress map in plane C000: a band of 32 steps for
// every 8 KiB, one step (8 bytes of 7E) for every 256 bytes.
constexpr int markBase = 0xC018;
constexpr int markBandStride = 24;
constexpr uint8_t markByte = 0x7E;
constexpr int markLength = 8;

// The BASIC of the 32 KiB boot ROM and the cells it keeps its program in.
constexpr int basicRomFirst = 0x08C5;
constexpr int basicRomLast = 0x428A;
constexpr int basicRamAddr = 0x0100;
constexpr int64_t basicStartClocks = 4000000; // time to unpack and greet
constexpr int programStartCell = 0x4300;
constexpr int programText = 0x4301;
constexpr int programTextLast = 0x7EFE;
constexpr int endPointerCells[] = {0x4045, 0x4047, 0x4049};
// What BASIC types by itself once it is up: "RUN" and Return.
constexpr int typeAheadText = 0x3DBF;
constexpr int typeAheadLengths = 0x3DB8;
constexpr uint8_t runCommand[] = {'R', 'U', 'N', 0x0D};

// A BASIC tape header: four D3 bytes, the name, then the block behind E6.
constexpr uint8_t headerByte = 0xD3;
constexpr int headerMarks = 4;
constexpr int minHeaderedSize = 14;
constexpr uint8_t syncByte = 0xE6;
constexpr int textAfterSync = 5;
constexpr int minBytesFromSync = 7;

bool endsWith(const std::string& name, const char* ending)
{
    // The length test must come first: size() - 4 is unsigned and would wrap around for a shorter
    // name.
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ending) == 0;
}

} // namespace

VectorFileLoader::Kind VectorFileLoader::kindOf(const std::string& fileName)
{
    if (fileName.size() <= 3)
        return Kind::Image;
    // Only the listed spellings match, here and below: a name ending in .Bas falls through to
    // Image.
    for (const char* ending : {".r0m", ".R0M"})
        if (endsWith(fileName, ending))
            return Kind::RomImage;
    for (const char* ending : {".bas", ".BAS", ".cas", ".CAS"})
        if (endsWith(fileName, ending))
            return Kind::Basic;
    return Kind::Image;
}

bool VectorFileLoader::loadFile(const std::string& fileName, bool run)
{
    if (!addrSpace || !platform)
        return false;
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(platform->getCpu());
    auto* space = cpu ? dynamic_cast<VectorAddrSpace*>(cpu->getAddrSpace()) : nullptr;
    if (!space)
        return false;
    int size = 0;
    // Dropped and command-line files are named as the user gave them.
    std::unique_ptr<uint8_t[]> data(palReadFile(fileName, size, false));
    if (!data)
        return false;
    switch (kindOf(fileName)) {
    case Kind::RomImage:
        return loadImage(data.get(), size, romImageAddr, run, cpu, space);
    case Kind::Basic:
        return loadBasic(data.get(), size, run, cpu, space);
    case Kind::Image:
        break;
    }
    return loadImage(data.get(), size, imageAddr, run, cpu, space);
}

// Runs the machine for cpuClocks processor clocks, turned into ticks by the clock divider. Hooks
// are enabled on return, whatever their state was before the call.
void VectorFileLoader::runWithoutHooks(Cpu8080Compatible* cpu, int64_t cpuClocks)
{
    cpu->setHooksDisabled(true);
    theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(cpuClocks) * static_cast<uint64_t>(cpu->getClockDivider()));
    cpu->setHooksDisabled(false);
}

bool VectorFileLoader::loadImage(const uint8_t* data, int size, int loadAddr, bool run, Cpu8080Compatible* cpu,
                                 VectorAddrSpace* space)
{
    // An image that would run past FFFF would overwrite its own start.
    if (size > addressSpaceSize - loadAddr) {
        logStream << "VectorFileLoader: the image is " + std::to_string(size) + " bytes, more than fits from its load address\n";
        return false;
    }
    warmUp();
    // Cleared before the copy, so an image loaded from 0000 writes over the zeros. One loaded from
    // 0100 keeps them, and as 00 is the 8080's NOP, a start at 0000 runs through them into the
    // image.
    for (int addr = 0; addr < zeroPageEnd; ++addr)
        addrSpace->writeByte(addr, 0);
    for (int i = 0; i < size; ++i) {
        const int addr = loadAddr + i;
        addrSpace->writeByte(addr, data[i]);
        if (run || (addr & 0xFF) != 0)
            continue;
        // The top three address bits choose the band and the next five the step: 2100 is band 1,
        // step 1, so its mark starts at C018 + 24 + 256 = C130. The last one, for FF00, starts at
        // DFC0, still inside the plane.
        const int mark = (markBase + (addr >> 13) * markBandStride + ((addr >> 8) & 0x1F) * 256) & 0xFFFF;
        for (int k = 0; k < markLength; ++k)
            addrSpace->writeByte((mark + k) & 0xFFFF, markByte);
    }
    if (run) {
        space->setRomEnabled(false);
        cpu->setPC(static_cast<uint16_t>(loadAddr));
        cpu->setInte(false);
    } else {
        space->setRomEnabled(true);
        cpu->setPC(idleLoopAddr);
    }
    return true;
}

// A file without the four D3 bytes, or shorter than 14 bytes, counts as bare program text with
// offset 0. Otherwise the first E6 decides: found at index 20, it puts the text at 25.
bool VectorFileLoader::findBasicText(const uint8_t* data, int size, int& offset)
{
    offset = 0;
    bool headered = size >= minHeaderedSize;
    for (int i = 0; headered && i < headerMarks; ++i)
        headered = data[i] == headerByte;
    if (!headered)
        return true;
    for (int i = 1; i < size; ++i) {
        if (data[i] != syncByte)
            continue;
        // Seven bytes counted from E6 leave at least two of text, enough for one link word.
        if (size - i < minBytesFromSync)
            return false;
        offset = i + textAfterSync;
        return true;
    }
    return false;
}

bool VectorFileLoader::romHoldsBasic(VectorAddrSpace* space) const
{
    auto* rom = dynamic_cast<Rom*>(space->getRom());
    // The size must exceed 428A, not equal it, for the byte at 428A to exist. The cast also turns
    // down a missing ROM or a device of another type.
    return rom && rom->getFileSize() > basicRomLast;
}

void VectorFileLoader::writeWord(int addr, int value)
{
    addrSpace->writeByte(addr, static_cast<uint8_t>(value & 0xFF));
    addrSpace->writeByte(addr + 1, static_cast<uint8_t>((value >> 8) & 0xFF));
}

bool VectorFileLoader::loadBasic(const uint8_t* data, int size, bool run, Cpu8080Compatible* cpu,
                                 VectorAddrSpace* space)
{
    int offset = 0;
    if (!findBasicText(data, size, offset))
        return false;
    if (!romHoldsBasic(space)) {
        logStream << "VectorFileLoader: the boot ROM holds no BASIC (it must reach 428A): a BASIC file needs the "
                     "32 KiB boot ROM\n";
        return false;
    }
    warmUp();
    for (int addr = 0; addr < zeroPageEnd; ++addr)
        addrSpace->writeByte(addr, 0);
    // The interpreter, as the ROM's own BASIC key copies it.
    space->setRomEnabled(true);
    // With the ROM on, reads below 8000 come from it while writes go to the RAM beneath, so source
    // and target may overlap: 08C5 lands at 0100 and 428A at 3AC5.
    for (int addr = basicRomFirst; addr <= basicRomLast; ++addr)
        addrSpace->writeByte(basicRamAddr + addr - basicRomFirst, space->readByte(addr));
    space->setRomEnabled(false);
    // The program counter is set only here. After the run the processor stays wherever the
    // interpreter has got to, and carries on from there once the text is in place.
    cpu->setPC(basicRamAddr);
    cpu->setInte(false);
    runWithoutHooks(cpu, basicStartClocks);

    // The lines go in as they are, following their links to the zero link
    // that ends the program.
    addrSpace->writeByte(programStartCell, 0);
    int addr = programText;
    int link = programText;
    for (int i = offset; i < size; ++i, ++addr) {
        addrSpace->writeByte(addr, data[i]);
        if (addr == programTextLast) {
            // break skips the loop's own ++addr, so it is done by hand here and at the zero link;
            // every way out leaves addr one past the last byte written.
            ++addr;
            break;
        }
        // A link can be read only once its second byte is written. If 4301 holds 10 43, the link
        // becomes 4310 when 4302 is written, and the next check comes at 4311. A link pointing
        // back is never reached again, so the copy then ends with the file or at 7EFE.
        if (addr != link + 1)
            continue;
        link = addrSpace->readByte(link) | addrSpace->readByte(link + 1) << 8;
        if (link == 0) {
            ++addr;
            break;
        }
    }
    // All three cells get the address just past the text, low byte first.
    for (int cell : endPointerCells)
        writeWord(cell, addr);
    if (run) {
        for (size_t i = 0; i < sizeof runCommand; ++i)
            addrSpace->writeByte(typeAheadText + static_cast<int>(i), runCommand[i]);
        addrSpace->writeByte(typeAheadLengths, sizeof runCommand);
        addrSpace->writeByte(typeAheadLengths + 1, sizeof runCommand);
        addrSpace->writeByte(typeAheadLengths + 2, 0);
    }
    return true;
}
