// The Orion's program-file loader on small crafted files: the record and its
// size, the 77-byte prefix, what goes to the RAM disk and what is started,
// what it refuses without touching memory, and the order of the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/orion/OrionFileLoader.h"
#include "support/PropertyValues.h"
#include "support/TestEmulation.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t untouched = 0x5A;
constexpr int memorySize = 0x10000;
constexpr int prefixSize = 77;

// A record: name, address and length (little-endian), 4 attribute bytes,
// the program and the padding to 16; extra bytes cut the record short (less
// than 0) or follow it.
Bytes record(int address, int length, int extra = 0)
{
    const int size = ((length - 1) | 0x0F) + 17;
    Bytes file(static_cast<size_t>(size + extra), 0);
    const char name[] = "PROG$   ";
    std::copy(name, name + 8, file.begin());
    file[8] = uint8_t(address);
    file[9] = uint8_t(address >> 8);
    file[10] = uint8_t(length);
    file[11] = uint8_t(length >> 8);
    for (size_t i = 16; i < file.size(); ++i)
        file[i] = uint8_t(i * 3 + 1);
    return file;
}

Bytes withPrefix(const Bytes& file)
{
    Bytes prefixed(prefixSize, 0); // the length word at 10 reads 0
    prefixed.insert(prefixed.end(), file.begin(), file.end());
    return prefixed;
}

// A bus of plain memory that notes, for every write, where the processor
// stood at that moment.
class WatchedMemory : public AddressableDevice {
public:
    WatchedMemory() : bytes(memorySize, untouched) {}
    uint8_t readByte(int addr) override { return addr >= 0 && addr < memorySize ? bytes[addr] : 0xFF; }
    void writeByte(int addr, uint8_t value) override
    {
        writes.push_back(addr);
        pcAtWrite.push_back(cpu ? cpu->getPC() : -1);
        if (addr >= 0 && addr < memorySize)
            bytes[addr] = value;
    }

    Cpu8080Compatible* cpu = nullptr;
    Bytes bytes;
    std::vector<int> writes;
    std::vector<int> pcAtWrite;
};

class OrionFileLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Memory full of MOV E,D for the 8080 to run through, and the loader
        // writing programs to it and records to a RAM disk of its own.
        memory.setName("watched");
        ramDisk.setName("ramDisk");
        scratch.write("m.conf", "Cpu8080 cpu\n"
                                "cpu.frequency = 2000000\n"
                                "OrionFileLoader loader\n");
        machine = std::make_unique<Platform>(scratch.file("m.conf"), "m");
        cpu = dynamic_cast<Cpu8080Compatible*>(emulation->findObject("m.cpu"));
        loader = dynamic_cast<OrionFileLoader*>(emulation->findObject("m.loader"));
        ASSERT_TRUE(cpu && loader);
        ASSERT_TRUE(cpu->setProperty("addrSpace", valueList({"watched"})));
        ASSERT_TRUE(loader->setProperty("addrSpace", valueList({"watched"})));
        ASSERT_TRUE(loader->setProperty("ramDiskAddrSpace", valueList({"ramDisk"})));
        memory.cpu = cpu;
        std::fill(ramDisk.getBuffer(), ramDisk.getBuffer() + memorySize, untouched);
    }
    void TearDown() override { machine.reset(); }

    bool load(const Bytes& file, bool run)
    {
        return loader->loadFile(scratch.writeBytes("prog.bru", file), run);
    }
    Bytes ramDiskBytes(int from, int count) const
    {
        return Bytes(ramDisk.getBuffer() + from, ramDisk.getBuffer() + from + count);
    }
    bool everythingUntouched() const
    {
        auto isUntouched = [](uint8_t b) { return b == untouched; };
        return std::all_of(memory.bytes.begin(), memory.bytes.end(), isUntouched) &&
               std::all_of(ramDisk.getBuffer(), ramDisk.getBuffer() + memorySize, isUntouched);
    }

    ScratchDir scratch;
    TestEmulation emulation;
    WatchedMemory memory;
    Ram ramDisk{memorySize};
    std::unique_ptr<Platform> machine;
    Cpu8080Compatible* cpu = nullptr;
    OrionFileLoader* loader = nullptr;
};

} // namespace

TEST(OrionFileRecord, SizeIsTheHeaderAndTheProgramRoundedUpToSixteen)
{
    const struct {
        int length;
        int size;
    } cases[] = {{1, 32}, {0x10, 32}, {0x11, 48}, {0x21, 64}, {0x100, 0x110}, {0xFFF0, 0x10000}, {0xFFFF, 0x10010}};
    for (const auto& c : cases) {
        Bytes file = record(0x1234, c.length);
        OrionFileLoader::Record found;
        ASSERT_TRUE(OrionFileLoader::parseRecord(file.data(), int(file.size()), found)) << c.length;
        EXPECT_EQ(found.size, c.size) << c.length;
        EXPECT_EQ(found.length, c.length);
        EXPECT_EQ(found.address, 0x1234);
        EXPECT_EQ(found.offset, 0);
    }
    // An empty program, which only the prefixed form can hold: its header alone.
    Bytes empty = withPrefix(record(0x1234, 0, 16));
    OrionFileLoader::Record found;
    ASSERT_TRUE(OrionFileLoader::parseRecord(empty.data(), int(empty.size()), found));
    EXPECT_EQ(found.offset, prefixSize);
    EXPECT_EQ(found.size, 16);
}

TEST_F(OrionFileLoaderTest, WithoutRunTheRecordGoesToTheRamDiskEndedByFF)
{
    // 0x21 program bytes: a record of 64 bytes, the header, 48 bytes of
    // program and padding; the byte after the end mark stays.
    Bytes file = record(0x0100, 0x21, 5);
    ASSERT_TRUE(load(file, false));
    EXPECT_EQ(ramDiskBytes(0, 64), Bytes(file.begin(), file.begin() + 64));
    EXPECT_EQ(ramDisk.getBuffer()[64], 0xFF);
    EXPECT_EQ(ramDisk.getBuffer()[65], untouched);
    EXPECT_TRUE(memory.writes.empty()) << "nothing started";
}

TEST_F(OrionFileLoaderTest, PrefixedFileCarriesItsRecordAfterSeventySevenBytes)
{
    Bytes inner = record(0x2000, 0x30);
    Bytes file = withPrefix(inner);
    ASSERT_TRUE(load(file, false));
    EXPECT_EQ(ramDiskBytes(0, int(inner.size())), inner);
    EXPECT_EQ(ramDisk.getBuffer()[inner.size()], 0xFF);

    ASSERT_TRUE(load(file, true));
    EXPECT_EQ(Bytes(memory.bytes.begin() + 0x2000, memory.bytes.begin() + 0x2030),
              Bytes(inner.begin() + 16, inner.begin() + 16 + 0x30));
}

TEST_F(OrionFileLoaderTest, RunResetsWarmsUpSetsPcAndThenWritesTheProgram)
{
    // The program wraps from the top of memory to its bottom.
    Bytes file = record(0xFFF0, 0x20);
    cpu->setPC(0x4000);
    const uint64_t before = emulation->getCurClock();
    ASSERT_TRUE(load(file, true));
    EXPECT_EQ(emulation->getCurClock() - before, uint64_t(OrionFileLoader::orionSkipTicks) * cpu->getClockDivider());
    ASSERT_EQ(memory.writes.size(), 0x20u);
    for (int i = 0; i < 0x20; ++i) {
        EXPECT_EQ(memory.writes[i], (0xFFF0 + i) & 0xFFFF);
        EXPECT_EQ(memory.bytes[(0xFFF0 + i) & 0xFFFF], file[16 + i]);
        EXPECT_EQ(memory.pcAtWrite[i], 0xFFF0) << "set before the bytes are written";
    }
    EXPECT_EQ(cpu->getPC(), 0xFFF0);
    EXPECT_EQ(ramDisk.getBuffer()[0], untouched);
}

TEST_F(OrionFileLoaderTest, RefusedFilesLeaveMemoryAndTheRamDiskUntouched)
{
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"31 bytes", Bytes(31, 1)},
        {"record cut short", record(0x100, 0x21, -1)},
        {"prefixed, 108 bytes", withPrefix(Bytes(31, 1))},
        {"prefixed record cut short", withPrefix(record(0x100, 0x40, -1))},
    };
    for (const auto& c : cases) {
        for (bool run : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (run ? ", run" : ""));
            EXPECT_FALSE(load(c.file, run));
            EXPECT_TRUE(everythingUntouched());
        }
    }
    EXPECT_FALSE(loader->loadFile(scratch.file("missing.bru"), false));
    EXPECT_FALSE(loader->loadFile(scratch.file("missing.bru"), true));
    EXPECT_TRUE(everythingUntouched());
}

TEST_F(OrionFileLoaderTest, RecordReachingTheTopOfTheRamDiskStopsThere)
{
    // A program of FFFF bytes makes a record of 10010: what lies above FFFF,
    // the end mark too, is not written.
    WatchedMemory watchedDisk;
    watchedDisk.setName("watchedDisk");
    ASSERT_TRUE(loader->setProperty("ramDiskAddrSpace", valueList({"watchedDisk"})));
    ASSERT_TRUE(load(record(0, 0xFFFF), false));
    ASSERT_FALSE(watchedDisk.writes.empty());
    EXPECT_EQ(*std::max_element(watchedDisk.writes.begin(), watchedDisk.writes.end()), 0xFFFF);
    EXPECT_EQ(watchedDisk.writes.size(), 0x10000u);

    // Exactly 10000 bytes: the end mark would fall at 10000.
    watchedDisk.writes.clear();
    ASSERT_TRUE(load(record(0, 0xFFF0), false));
    EXPECT_EQ(watchedDisk.writes.size(), 0x10000u);
    EXPECT_EQ(watchedDisk.bytes[0xFFFF], record(0, 0xFFF0)[0xFFFF]);
}

TEST_F(OrionFileLoaderTest, WithoutItsBusTheLoaderRefusesRatherThanWriteNowhere)
{
    scratch.write("bare.conf", "OrionFileLoader loader\n");
    Platform bare(scratch.file("bare.conf"), "bare");
    auto* bareLoader = dynamic_cast<OrionFileLoader*>(emulation->findObject("bare.loader"));
    ASSERT_NE(bareLoader, nullptr);
    const std::string file = scratch.writeBytes("prog.bru", record(0x100, 0x10));
    EXPECT_FALSE(bareLoader->loadFile(file, false));
    EXPECT_FALSE(bareLoader->loadFile(file, true));
    EXPECT_FALSE(bareLoader->setProperty("ramDiskAddrSpace", valueList({"nothing"})));
}
