/*
 * Loads a CAS file straight into the machine's memory and can start it. loadFile reads the file,
 * parseCas checks it and records where the program's bytes lie, and loadImage or loadBasic copies
 * them through the address space. Both bring the machine up before copying and set the program
 * counter themselves; when the program is to run, the rest of the file is handed over to the tape,
 * so later blocks can be read from there.
 */
#include "machines/pk8000/Pk8000FileLoader.h"

#include <cstring>
#include <memory>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeHook.h"

namespace {

constexpr int markerSize = TapeHook::casMarkerSize;
constexpr int typeOffset = 8;
constexpr int shortHeaderEnd = 24;  // a data block right behind the header
constexpr int paddedHeaderEnd = 32; // one padded to the next multiple of 8
constexpr int minFileSize = 39;
constexpr int imageHeaderSize = 6;  // load, end + 1, start
constexpr int basicMinAfterPadding = 9;
constexpr int imageMinAfterPadding = 14;

// Where the F6D0 wrapper keeps the real image, from its data block.
constexpr int wrapperLoadOffset = 0x69;
constexpr int wrapperLengthOffset = 0x6B;
constexpr int wrapperStartOffset = 0x6D;
constexpr int wrapperBytesOffset = 0x6F;

// BASIC's memory: the byte before the text, the text and its room, the
// pointers and keyboard buffer of its work area, its command loop.
constexpr int basicStart = 0x4000;
constexpr int basicText = 0x4001;
constexpr int basicLastByte = 0xEEFE;
// Added to the address of the last text byte written to get the value for BASIC's end pointers.
constexpr int basicEndPointerShift = 0x101;
constexpr int basicEndPointers[] = {0xF930, 0xF932, 0xF934};
constexpr int keyBufferPut = 0xFA2A;
constexpr int keyBufferGet = 0xFA2C;
constexpr uint8_t runCommand[] = {'R', 'U', 'N', '\r'};
constexpr uint16_t basicCommandLoop = 0x030D;
constexpr int basicSettleClocks = 100000;
// The frame interrupt's handler takes a few thousand clocks.
constexpr int handlerStepClocks = 100;
// Together with the step this bounds the wait at 100000 processor clocks, so a program that never
// enables interrupts can't hang the loader.
constexpr int maxHandlerSteps = 1000;

uint16_t word(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool hasMarker(const uint8_t* data, int size, int at)
{
    // The size test comes first, so memcmp never reads past the end of the file.
    return at + markerSize <= size && std::memcmp(data + at, TapeHook::casBlockMarker, markerSize) == 0;
}

// The bytes from load up to end + 1 exclusive, counted without wrapping: an
// end below the load address is an empty image.
int imageLength(uint16_t load, uint16_t endPlusOne)
{
    // Without this test a load address of 0 with end + 1 of 0 would count as 65536 bytes, because
    // the end below wraps to 0xFFFF.
    if (endPlusOne == load)
        return 0;
    // An end + 1 of 0 means the image reaches 0xFFFF: with load 0xFF00 that is 256 bytes.
    const int end = (endPlusOne - 1) & 0xFFFF;
    return load <= end ? end - load + 1 : 0;
}

std::string hexByte(uint8_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[value >> 4], digits[value & 0x0F]};
}

} // namespace

Pk8000FileLoader::Pk8000FileLoader()
{
    multiblockAvailable = true;
}

bool Pk8000FileLoader::parseCas(const uint8_t* data, int size, CasFile& cas)
{
    cas = CasFile();
    if (!data || size < minFileSize || !hasMarker(data, size, 0)) {
        cas.error = "not a CAS file (no block marker at its start)";
        return false;
    }
    cas.type = data[typeOffset];
    // Another type still parses successfully; loadFile then logs it and loads nothing.
    if (cas.type != typeImage && cas.type != typeBasic)
        return true;
    cas.kind = cas.type == typeImage ? KIND_IMAGE : KIND_BASIC;
    // One byte at offset 24 decides between the two layouts; the full marker is checked at the
    // chosen offset below.
    cas.dataBlock = data[shortHeaderEnd] == TapeHook::casBlockMarker[0] ? shortHeaderEnd : paddedHeaderEnd;
    const int needed = cas.kind == KIND_IMAGE ? imageMinAfterPadding : basicMinAfterPadding;
    if (!hasMarker(data, size, cas.dataBlock)) {
        cas.error = "no data block after the header";
        return false;
    }
    // An image here needs more than 32 + 14 = 46 bytes, so its six header bytes can be read.
    // Behind a short header, minFileSize does this job.
    if (cas.dataBlock == paddedHeaderEnd && size - paddedHeaderEnd <= needed) {
        cas.error = "shorter than its header claims";
        return false;
    }
    if (cas.kind == KIND_BASIC) {
        cas.bytes = cas.dataBlock + markerSize;
        cas.length = size - cas.bytes;
        if (cas.length > basicTextLimit) {
            cas.error = "the BASIC program is longer than BASIC's " + std::to_string(basicTextLimit) + " bytes";
            return false;
        }
        return true;
    }

    const uint8_t* header = data + cas.dataBlock + markerSize;
    cas.load = word(header);
    uint16_t endPlusOne = word(header + 2);
    cas.start = word(header + 4);
    cas.bytes = cas.dataBlock + markerSize + imageHeaderSize;
    if (cas.load == wrapperLoadAddress) {
        // Makes sure the three wrapper words, the last at 0x6D and 0x6E, are inside the file
        // before they are read.
        if (size < cas.dataBlock + wrapperBytesOffset) {
            cas.error = "shorter than its header claims";
            return false;
        }
        const uint8_t* block = data + cas.dataBlock;
        cas.load = word(block + wrapperLoadOffset);
        // The wrapper stores a length, turned here into the end + 1 that imageLength expects. A
        // sum past 0xFFFF wraps below the load address and gives an empty image.
        endPlusOne = static_cast<uint16_t>(cas.load + word(block + wrapperLengthOffset));
        cas.start = word(block + wrapperStartOffset);
        cas.bytes = cas.dataBlock + wrapperBytesOffset;
    }
    cas.length = imageLength(cas.load, endPlusOne);
    if (cas.length > size - cas.bytes) {
        cas.error = "shorter than its header claims";
        return false;
    }
    return true;
}

Pk8000FileLoader::CopiedText Pk8000FileLoader::copyBasicText(AddressableDevice& space, const uint8_t* text, int length)
{
    // Each line begins with the address of the next; the last link is 0. A
    // link is known once both of its bytes are in memory.
    CopiedText copied;
    // The address of the link being waited for. If the bytes at 4001 and 4002 hold 0x4010, the
    // next link is read once 4011 is written.
    int link = basicText;
    int last = basicStart;
    for (int addr = basicText; copied.consumed < length; ++addr) {
        space.writeByte(addr, text[copied.consumed]);
        ++copied.consumed;
        last = addr;
        if (addr == link + 1) {
            link = word(text + copied.consumed - 2);
            if (link == 0)
                break;
        }
        // Stops at the top of BASIC's room even if no zero link has come; consumed then tells how
        // much of the text was taken.
        if (addr == basicLastByte)
            break;
    }
    // A program of just a zero link ends at 4002 and gives 0x4103.
    copied.end = static_cast<uint16_t>(last + basicEndPointerShift);
    return copied;
}

void Pk8000FileLoader::writeWord(int addr, uint16_t value)
{
    addrSpace->writeByte(addr, static_cast<uint8_t>(value));
    addrSpace->writeByte(addr + 1, static_cast<uint8_t>(value >> 8));
}

uint16_t Pk8000FileLoader::readWord(int addr)
{
    return static_cast<uint16_t>(addrSpace->readByte(addr) | addrSpace->readByte(addr + 1) << 8);
}

Cpu8080Compatible* Pk8000FileLoader::warmUpOutsideInterrupt()
{
    Cpu8080Compatible* cpu = warmUp();
    // Interrupts already enabled mean there is no handler to wait for.
    if (!cpu || !theEmulation || cpu->getInte())
        return cpu;
    cpu->setHooksDisabled(true);
    const uint64_t step = static_cast<uint64_t>(handlerStepClocks) * static_cast<uint64_t>(cpu->getClockDivider());
    // Runs in small steps to stop soon after the handler enables interrupts again; a pause ends
    // the wait too.
    for (int i = 0; i < maxHandlerSteps && !cpu->getInte() && !theEmulation->isPaused(); ++i)
        theEmulation->runTicks(step);
    cpu->setHooksDisabled(false);
    return cpu;
}

bool Pk8000FileLoader::loadFile(const std::string& fileName, bool run)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> data = readProgramFile(fileName, size);
    if (!data)
        return false;
    CasFile cas;
    if (!parseCas(data.get(), size, cas)) {
        logStream << fileName + ": " + cas.error + "\n";
        return false;
    }
    if (cas.kind == KIND_IMAGE)
        return loadImage(fileName, data.get(), size, cas, run);
    if (cas.kind == KIND_BASIC)
        return loadBasic(fileName, data.get(), size, cas, run);
    logStream << fileName + ": a CAS file of type " + hexByte(cas.type) +
                     ", neither a program image nor a BASIC program: nothing loaded\n";
    return true;
}

bool Pk8000FileLoader::loadImage(const std::string& fileName, const uint8_t* data, int size, const CasFile& cas,
                                 bool run)
{
    if (run) {
        // BASIC finds no program of its own after the reset.
        writeWord(basicStart, 0);
        if (Cpu8080Compatible* cpu = warmUpOutsideInterrupt())
            cpu->setPC(cas.start);
    }
    // Copied after the warm-up, so that nothing the machine writes while starting can overwrite
    // the image. The program counter can be set earlier because no ticks run in between.
    for (int i = 0; i < cas.length; ++i)
        addrSpace->writeByte(cas.load + i, data[cas.bytes + i]);
    // The last argument counts the bytes behind this image, which are left for the tape.
    if (run)
        handOverToTape(fileName, size, size - cas.bytes - cas.length);
    return true;
}

bool Pk8000FileLoader::loadBasic(const std::string& fileName, const uint8_t* data, int size, const CasFile& cas,
                                 bool run)
{
    writeWord(basicStart, 0);
    Cpu8080Compatible* cpu = warmUpOutsideInterrupt();
    // Written again after the warm-up, during which the machine may have changed it; the text that
    // follows starts one byte higher.
    addrSpace->writeByte(basicStart, 0);
    CopiedText copied = copyBasicText(*addrSpace, data + cas.bytes, cas.length);
    if (run)
        handOverToTape(fileName, size, cas.length - copied.consumed);
    // Without a processor the text stays in memory, but no pointers are set and nothing is run.
    if (!cpu)
        return true;
    for (int pointer : basicEndPointers)
        writeWord(pointer, copied.end);
    if (run) {
        // Typing starts at the read position, which drops any keys still waiting: with get at N,
        // the four characters fill N to N + 3 and put becomes N + 4.
        const uint16_t put = readWord(keyBufferGet);
        for (size_t i = 0; i < sizeof runCommand; ++i)
            addrSpace->writeByte(put + static_cast<int>(i), runCommand[i]);
        writeWord(keyBufferPut, static_cast<uint16_t>(put + sizeof runCommand));
    }
    // Into the interpreter's command loop, which takes the typed RUN if any.
    cpu->setPC(basicCommandLoop);
    // Hooks stay off while the interpreter settles, and must be switched on again before
    // returning.
    cpu->setHooksDisabled(true);
    if (theEmulation)
        theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(basicSettleClocks) *
                                          static_cast<uint64_t>(cpu->getClockDivider()));
    cpu->setHooksDisabled(false);
    return true;
}
