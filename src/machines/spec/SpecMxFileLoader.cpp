/*
 * Loads a Specialist-MX program from a text descriptor and the .i80 body of the same name. The
 * descriptor gives the load address, the start address and, optionally, a Monitor file, which
 * loadMonitor puts in RAM at the address spelled in its name. Without run the program becomes a
 * directory entry on the RAM disk. With run the machine is reset and given time to start, and only
 * then is the program written to RAM and PC set to its start address.
 */
#include "machines/spec/SpecMxFileLoader.h"

#include <cctype>
#include <memory>
#include <sstream>

#include "bus/AddrSpaceMapper.h"
#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/LogStream.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/Pal.h"

namespace {
constexpr int addressSpaceSize = 0x10000;
constexpr uint8_t entryMark = 0xD3;
constexpr char entryName[] = "PROGRAM  EXE"; // 12 characters: name, blanks, type
constexpr uint8_t entryAttributes[] = {0x8C, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr size_t minMonitorName = 7;    // the address is in characters 3-6
constexpr size_t monitorAddressAt = 3;
constexpr size_t monitorAddressDigits = 4;

// A name that reaches beyond the machine's directory: any directory part, a
// drive, or the directory itself or its parent.
bool leavesTheDirectory(const std::string& name)
{
    // An empty name passes, and loadFile then skips the Monitor.
    return name == "." || name == ".." || name.find_first_of("/\\:") != std::string::npos;
}

// The body's name: the descriptor's up to the last "." of its file name.
bool bodyNameOf(const std::string& fileName, std::string& body)
{
    const size_t base = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    // A dot in a directory part does not count: a.b/prog has no type and is refused, while
    // a.b/c.d.txt gives a.b/c.d.i80.
    if (dot == std::string::npos || (base != std::string::npos && dot < base))
        return false;
    body = fileName.substr(0, dot) + ".i80";
    return true;
}

// A hexadecimal word of the descriptor; 0 when it is missing or unreadable.
uint16_t readHexWord(std::istream& in)
{
    unsigned long value = 0;
    // After a failed read the stream stays failed, so the words that follow come out as 0 and the
    // Monitor's name stays empty.
    if (!(in >> std::hex >> value) || value > 0xFFFF)
        return 0;
    return static_cast<uint16_t>(value);
}
} // namespace

bool SpecMxFileLoader::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (FileLoader::setProperty(propertyName, values))
        return true;
    if (propertyName == "ramDiskAddrSpace") {
        return borrowObject(values[0], ramDiskAddrSpace);
    }
    if (propertyName == "pageMapper") {
        return borrowObject(values[0], pageMapper);
    }
    return false;
}

SpecMxFileLoader::Descriptor SpecMxFileLoader::parseDescriptor(const std::string& text)
{
    Descriptor descriptor;
    std::istringstream in(text);
    descriptor.loadAddress = readHexWord(in);
    descriptor.startAddress = readHexWord(in);
    in >> descriptor.monitorName;
    return descriptor;
}

uint16_t SpecMxFileLoader::checksum(const std::vector<uint8_t>& program)
{
    if (program.empty())
        return 0;
    uint16_t sum = 0;
    // Every byte but the last counts 257 times, once in each half of the word; the last goes into
    // the low half alone, without a carry. Bytes 01 02 03 give 0101 + 0202 = 0303, then 0306.
    for (size_t i = 0; i + 1 < program.size(); ++i)
        sum = static_cast<uint16_t>(sum + program[i] * 257);
    const uint8_t low = static_cast<uint8_t>(sum + program.back());
    return static_cast<uint16_t>((sum & 0xFF00) | low);
}

bool SpecMxFileLoader::fitsInMemory(uint16_t loadAddress, size_t size)
{
    // The sum is taken in size_t, so it does not wrap at 16 bits: F000 with 1000 (hexadecimal)
    // bytes just fits, and one more does not.
    return loadAddress + size <= addressSpaceSize;
}

void SpecMxFileLoader::writeDirectoryEntry(uint16_t loadAddress, const std::vector<uint8_t>& program)
{
    // The RAM disk's page ends at 0xFFFF: what would go past it is dropped.
    int at = 0;
    auto put = [&](uint8_t byte) {
        if (at < addressSpaceSize)
            ramDiskAddrSpace->writeByte(at, byte);
        ++at;
    };
    auto putWord = [&](uint16_t word) {
        put(static_cast<uint8_t>(word));
        put(static_cast<uint8_t>(word >> 8));
    };
    for (int i = 0; i < 3; ++i)
        put(entryMark);
    for (const char* c = entryName; *c; ++c)
        put(static_cast<uint8_t>(*c));
    for (uint8_t byte : entryAttributes)
        put(byte);
    putWord(loadAddress);
    // The end is inclusive: 3 bytes at 0100 end at 0102.
    putWord(static_cast<uint16_t>(loadAddress + program.size() - 1));
    putWord(checksum(program));
    // The program's bytes start at offset 30, after 3 marks, 12 characters of name, 9 attribute
    // bytes and three words.
    if (fitsInMemory(loadAddress, program.size()))
        for (uint8_t byte : program)
            put(byte);
    putWord(loadAddress);
    // The end of the directory, unless the entry fills the page.
    if (at < addressSpaceSize)
        put(0x00);
}

void SpecMxFileLoader::selectRamPage()
{
    // Writes through addrSpace depend on the page in place, so this comes before each block
    // written there.
    if (pageMapper)
        pageMapper->setCurPage(ramPage);
}

bool SpecMxFileLoader::loadMonitor(const std::string& name, uint16_t& monitorAddress)
{
    monitorAddress = 0;
    const std::string path = (platform ? platform->getBaseDir() : std::string()) + name;
    int size = 0;
    std::unique_ptr<uint8_t[]> image(palReadFile(path, size, true));
    if (!image) {
        logStream << "Warning: file " + path + " has not been loaded\n";
        return false;
    }
    if (name.size() < minMonitorName) {
        logStream << "Warning: file " + name + " is invalid Monitor name\n";
        return false;
    }
    const std::string digits = name.substr(monitorAddressAt, monitorAddressDigits);
    for (char digit : digits)
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return true; // no address in the name: the image is not used
    // Four checked hexadecimal digits cannot make stoul throw or exceed 16 bits: monF800.bin gives
    // F800.
    monitorAddress = static_cast<uint16_t>(std::stoul(digits, nullptr, 16));
    if (monitorAddress == 0)
        return true;
    selectRamPage();
    // An image that is too long is cut off at FFFF.
    for (int i = 0; i < size && monitorAddress + i < addressSpaceSize; ++i)
        addrSpace->writeByte(monitorAddress + i, image[i]);
    return true;
}

bool SpecMxFileLoader::loadFile(const std::string& fileName, bool run)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> text = readProgramFile(fileName, size);
    if (!text)
        return false;
    const Descriptor descriptor = parseDescriptor(std::string(reinterpret_cast<char*>(text.get()), size));
    text.reset();
    // This check comes before the body is read and before anything is written.
    if (leavesTheDirectory(descriptor.monitorName)) {
        logStream << "Monitor file \"" + descriptor.monitorName + "\" named in " + fileName +
                         " is refused: only a file of the machine's own directory is taken\n";
        return false;
    }
    std::string bodyName;
    if (!bodyNameOf(fileName, bodyName))
        return false;
    std::unique_ptr<uint8_t[]> body(palReadFile(bodyName, size, false));
    if (!body)
        return false;
    const std::vector<uint8_t> program(body.get(), body.get() + size);
    body.reset();

    if (!run && ramDiskAddrSpace)
        writeDirectoryEntry(descriptor.loadAddress, program);
    uint16_t monitorAddress = 0;
    // A Monitor that fails to load ends the call here with success: a directory entry may have
    // been written, but nothing is started.
    if (!descriptor.monitorName.empty() && !loadMonitor(descriptor.monitorName, monitorAddress))
        return true;
    if (!run || !platform)
        return true;

    platform->reset();
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(platform->getCpu());
    if (!cpu)
        return false;
    // Without an address from the Monitor's name, the processor starts from where the reset left
    // it.
    if (monitorAddress) {
        selectRamPage();
        cpu->setPC(monitorAddress);
    }
    if (theEmulation)
        theEmulation->runTicksIfNotPaused(static_cast<uint64_t>(skipTicks) * static_cast<uint64_t>(cpu->getClockDivider()));
    // The page is chosen again because the code just run may have switched it, and the program
    // goes in only now so that the start-up cannot overwrite it.
    selectRamPage();
    if (fitsInMemory(descriptor.loadAddress, program.size()))
        for (size_t i = 0; i < program.size(); ++i)
            addrSpace->writeByte(static_cast<int>(descriptor.loadAddress + i), program[i]);
    cpu->setPC(descriptor.startAddress);
    return true;
}
