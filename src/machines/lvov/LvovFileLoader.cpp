#include "machines/lvov/LvovFileLoader.h"

#include <cstring>
#include <iterator>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeHook.h"
#include "devices/TapeRedirector.h"

namespace {

constexpr int minFileSize = 9;

// Tape file: signature, type, name, body.
constexpr int tapeTypeOffset = 9;
constexpr int tapeBodyOffset = 16;

// CAS file: the header block's marker and type, then the body's block.
constexpr int casMinSize = 40;
constexpr int casTypeOffset = 8;
constexpr int casFirstBodyMarker = 24; // when the byte there begins a marker
constexpr int casSecondBodyMarker = 32;

// Dump.
constexpr uint8_t dumpSignature[] = {'L', 'V', 'O', 'V', '/', 'D', 'U', 'M', 'P', '/', '2', '.', '0', '/', 'H', '+'};
constexpr int dumpMemoryOffset = 17;
constexpr int memorySize = 0x10000;
constexpr int dumpVideoOffset = dumpMemoryOffset + memorySize;
constexpr int videoSize = 0x4000;
constexpr int dumpPortsOffset = dumpVideoOffset + videoSize;
constexpr int dumpRegistersOffset = dumpPortsOffset + 256;
// Each 8255's control word before its ports, so that its modes are set
// before the port values are written.
constexpr uint8_t dumpPortOrder[] = {0xC3, 0xC0, 0xC1, 0xC2, 0xD3, 0xD0, 0xD1, 0xD2};

// Machine code: start, end and entry before the bytes.
constexpr int machineCodeHeaderSize = 6;
// The ROM's mode for the keyboard 8255, which a started program expects.
constexpr int keyboardPpiControl = 0xD3;
constexpr uint8_t keyboardPpiMode = 0x8A;
// The stack of a program the ROM's BLOAD started: its return to DD2F, which
// pops HL and returns to 0589 in the BASIC.
constexpr uint16_t machineCodeStack = 0xAFBB;
constexpr uint16_t autostartReturn = 0xDD2F;
constexpr uint16_t basicReturn = 0x0589;
constexpr int basicReturnSlot = machineCodeStack + 4;

// The BASIC in RAM: its program text from (0243); the end of the text,
// of the variables and of the arrays at 0245, 0247 and 0249.
constexpr uint16_t basicTextStart = 0x0243;
constexpr uint16_t basicEndPointers[] = {0x0245, 0x0247, 0x0249};
constexpr uint16_t basicStack = 0xAFC1;
constexpr uint16_t basicWarmStart = 0x02FD;
// The keyboard buffer, read from the top with its count at BE14: RUN, Return.
constexpr uint16_t keyboardBuffer = 0xBE10;
constexpr uint8_t typedRun[] = {0x0D, 'N', 'U', 'R', 0x04};
// A BASIC program is given time to start before the tape takes over.
constexpr int64_t basicStartTicks = 500000;

// The name the ROM's tape load looks for; spaces take any file.
constexpr uint16_t wantedName = 0xBE8C;
constexpr int nameLength = 6;

bool startsWith(const uint8_t* data, int size, const uint8_t* pattern, int length)
{
    return size >= length && std::memcmp(data, pattern, static_cast<size_t>(length)) == 0;
}

uint16_t lowFirst(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint16_t highFirst(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

void writeWord(AddressableDevice* bus, int addr, uint16_t value)
{
    bus->writeByte(addr, static_cast<uint8_t>(value));
    bus->writeByte(addr + 1, static_cast<uint8_t>(value >> 8));
}

} // namespace

// Where the addresses the loader uses live in lviv.bin.
const LvovFileLoader::RomPlace LvovFileLoader::romPlaces[] = {
    // POP H; RET: where a started program returns.
    {0xDD2F, 2, {0xE1, 0xC9}},
    // The reset copies the BASIC from C006 to 0006: 0589 and 02FD are RAM
    // copies of C589 and C2FD.
    {0xE0AB, 9, {0x11, 0x06, 0xC0, 0x21, 0x06, 0x00, 0x01, 0x20, 0x17}},
    {0xC589, 3, {0xCD, 0xF5, 0xC1}},
    {0xC2FD, 4, {0xAF, 0x32, 0x17, 0x02}},
    // The program text from (0243) to (0245), as the ROM saves it.
    {0xE53A, 9, {0x2A, 0x43, 0x02, 0x22, 0x88, 0xBE, 0x2A, 0x45, 0x02}},
    // 0247 and 0249 start where the text ends.
    {0xC3B9, 9, {0x2A, 0x45, 0x02, 0x22, 0x47, 0x02, 0x22, 0x49, 0x02}},
    // The keyboard buffer's count at BE14 and its characters below it.
    {0xE8B0, 3, {0x21, 0x14, 0xBE}},
    {0xE906, 6, {0x34, 0x2B, 0x35, 0x3E, 0x10, 0x86}},
    // The wanted file name at BE8C.
    {0xE3F5, 3, {0x21, 0x8C, 0xBE}},
};
const int LvovFileLoader::romPlaceCount = static_cast<int>(std::size(romPlaces));

bool LvovFileLoader::knowsRom(AddressableDevice* bus)
{
    if (!bus)
        return false;
    for (const RomPlace& place : romPlaces)
        for (int i = 0; i < place.count; ++i)
            if (bus->readByte(place.addr + i) != place.bytes[i])
                return false;
    return true;
}

LvovFileLoader::LvovFileLoader()
{
    multiblockAvailable = true;
}

bool LvovFileLoader::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (FileLoader::setProperty(propertyName, values))
        return true;
    if (propertyName == "videoAddrSpace")
        return borrowObject(values[0], videoAddrSpace);
    if (propertyName == "ioAddrSpace")
        return borrowObject(values[0], ioAddrSpace);
    return false;
}

bool LvovFileLoader::loadFile(const std::string& name, bool run)
{
    if (!addrSpace)
        return false;
    int size = 0;
    fileData = readProgramFile(name, size);
    fileName = name;
    fileSize = size;
    bool loaded = false;
    const uint8_t* data = fileData.get();
    if (data && size >= minFileSize) {
        if (startsWith(data, size, TapeHook::lvovSignature, TapeHook::lvovSignatureSize)) {
            if (size >= tapeBodyOffset) {
                const uint8_t type = data[tapeTypeOffset];
                // Other types are files the loader has nothing to do with.
                loaded = type == typeMachineCode || type == typeBasic ? loadBody(type, tapeBodyOffset, run) : true;
            }
        } else if (startsWith(data, size, dumpSignature, sizeof dumpSignature)) {
            loaded = size >= dumpSize && loadDump(run);
        } else if (size >= casMinSize && startsWith(data, size, TapeHook::casBlockMarker, TapeHook::casMarkerSize)) {
            const uint8_t type = data[casTypeOffset];
            const int marker = data[casFirstBodyMarker] == TapeHook::casBlockMarker[0] ? casFirstBodyMarker
                                                                                       : casSecondBodyMarker;
            const int body = marker + TapeHook::casMarkerSize;
            if ((type == typeMachineCode || type == typeBasic) &&
                startsWith(data + marker, size - marker, TapeHook::casBlockMarker, TapeHook::casMarkerSize))
                loaded = loadBody(type, body, run);
        }
    }
    releaseFile();
    return loaded;
}

void LvovFileLoader::releaseFile()
{
    fileData.reset();
}

bool LvovFileLoader::loadBody(uint8_t type, int offset, bool run)
{
    return type == typeMachineCode ? loadMachineCode(offset, run) : loadBasic(offset, run);
}

bool LvovFileLoader::romKnown()
{
    if (knowsRom(addrSpace))
        return true;
    logStream << "Lvov: " + fileName +
                     " is not loaded: it needs the ROM lviv.bin (CRC32 44a347d9), whose addresses it uses\n";
    return false;
}

bool LvovFileLoader::haveIoAddrSpace()
{
    if (ioAddrSpace)
        return true;
    logStream << "Lvov: " + fileName + " is not loaded: the loader has no ioAddrSpace\n";
    return false;
}

bool LvovFileLoader::loadMachineCode(int offset, bool run)
{
    const uint8_t* p = fileData.get() + offset;
    const int available = fileSize - offset;
    if (available <= machineCodeHeaderSize)
        return false;
    const uint16_t start = lowFirst(p);
    const uint16_t end = lowFirst(p + 2);
    const uint16_t entry = lowFirst(p + 4);
    // Counted, never wrapped: 0000-FFFF needs all 65536 bytes, and an end
    // below the start is an empty program.
    const int length = start <= end ? end - start + 1 : 0;
    if (available - machineCodeHeaderSize < length)
        return false;
    if (run && !(romKnown() && haveIoAddrSpace()))
        return false;

    Cpu8080Compatible* cpu = run ? warmUp() : nullptr;
    if (cpu) {
        ioAddrSpace->writeByte(keyboardPpiControl, keyboardPpiMode);
        cpu->setSP(machineCodeStack);
        writeWord(addrSpace, machineCodeStack, autostartReturn);
        writeWord(addrSpace, basicReturnSlot, basicReturn);
        cpu->setPC(entry);
    }
    const uint8_t* bytes = p + machineCodeHeaderSize;
    for (int i = 0; i < length; ++i)
        addrSpace->writeByte(start + i, bytes[i]);
    if (run)
        handOverNextFile(available - machineCodeHeaderSize - length);
    return true;
}

bool LvovFileLoader::loadBasic(int offset, bool run)
{
    const int length = fileSize - offset;
    if (length < 1 || !romKnown())
        return false;
    Cpu8080Compatible* cpu = warmUp();
    const int address = addrSpace->readByte(basicTextStart) | addrSpace->readByte(basicTextStart + 1) << 8;
    // The end pointers are 16 bits: a text that would pass FFFF is refused.
    const int end = address + length;
    if (end > 0xFFFF) {
        logStream << "Lvov: " + fileName + " is not loaded: the BASIC program does not fit in memory\n";
        return false;
    }
    const uint8_t* text = fileData.get() + offset;
    for (int i = 0; i < length; ++i)
        addrSpace->writeByte(address + i, text[i]);
    for (uint16_t pointer : basicEndPointers)
        writeWord(addrSpace, pointer, static_cast<uint16_t>(end));
    if (run)
        for (int i = 0; i < static_cast<int>(sizeof typedRun); ++i)
            addrSpace->writeByte(keyboardBuffer + i, typedRun[i]);
    if (cpu) {
        cpu->setSP(basicStack);
        cpu->setPC(basicWarmStart);
    }
    if (run && allowMultiblock && tapeRedirector) {
        handOverNextFile(0);
        if (cpu && theEmulation) {
            cpu->setHooksDisabled(true);
            theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(basicStartTicks) *
                                              static_cast<uint64_t>(cpu->getClockDivider()));
            cpu->setHooksDisabled(false);
        }
    }
    return true;
}

void LvovFileLoader::handOverNextFile(int remaining)
{
    if (!allowMultiblock || !tapeRedirector)
        return;
    for (int i = 0; i < nameLength; ++i)
        addrSpace->writeByte(wantedName + i, ' ');
    if (TapeRedirector::nextLvovName(fileName)) {
        tapeRedirector->assignFile(fileName, "r");
        tapeRedirector->openFile();
        tapeRedirector->assignFile(std::string(), "r");
        // A chain that ends here leaves the tape as it was, not refusing
        // every access until the next reset.
        if (tapeRedirector->isCancelled())
            tapeRedirector->closeFile();
    } else if (remaining > 0) {
        handOverToTape(fileName, fileSize, remaining);
    }
}

bool LvovFileLoader::loadDump(bool run)
{
    if (!videoAddrSpace) {
        logStream << "Lvov: " + fileName + " is not loaded: the loader has no videoAddrSpace\n";
        return false;
    }
    if (!haveIoAddrSpace())
        return false;
    Cpu8080Compatible* cpu = warmUp();
    if (!cpu)
        return true;
    const uint8_t* data = fileData.get();
    for (int a = 0; a < memorySize; ++a)
        addrSpace->writeByte(a, data[dumpMemoryOffset + a]);
    for (int a = 0; a < videoSize; ++a)
        videoAddrSpace->writeByte(a, data[dumpVideoOffset + a]);
    for (uint8_t port : dumpPortOrder)
        ioAddrSpace->writeByte(port, data[dumpPortsOffset + port]);
    const uint8_t* registers = data + dumpRegistersOffset;
    cpu->setBC(highFirst(registers));
    cpu->setDE(highFirst(registers + 2));
    cpu->setHL(highFirst(registers + 4));
    cpu->setAF(highFirst(registers + 6));
    cpu->setSP(lowFirst(registers + 8));
    cpu->setPC(lowFirst(registers + 10));
    if (!run && platform)
        platform->reset();
    return true;
}
