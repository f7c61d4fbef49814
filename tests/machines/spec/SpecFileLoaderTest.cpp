// The Specialist's .rks loader: the optional sync byte and name block, the
// little-endian addresses, the checksum warning, refused files leaving memory
// untouched, and the start after a warm-up that leaves the hooks working.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "cpu/Cpu.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuHook.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecFileLoader.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

using Bytes = std::vector<uint8_t>;

// Marks memory that no load has written. The byte must not occur in the test files' data, or a
// stray write of it would go unnoticed.
constexpr uint8_t untouched = 0xAA;

// Lets a test spell a file as header + data + checksum. The left side is taken by value, so the
// shared constants are never altered.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Start and end, low byte first.
Bytes header(int start, int end)
{
    // header(0x1234, 0x1237) gives 34 12 37 12. The end address is inclusive, so this header
    // claims four bytes, the size of data below.
    return {static_cast<uint8_t>(start), static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(end),
            static_cast<uint8_t>(end >> 8)};
}

const Bytes data = {0x11, 0x22, 0x33, 0x44};
// A fixed pair put after differing data: the tests look at whether a checksum is present, not at
// whether it matches.
const Bytes checksum = {0x55, 0x66};
const Bytes nameBlock = {0xD9, 0xD9, 0xD9, 'G', 'A', 'M', 'E', 0x00, 0x00, 0xE6};

// Counts the processor's visits to its address and lets the instruction run.
class CountingHook : public CpuHook {
public:
    using CpuHook::CpuHook;
    bool trigger() override
    {
        ++visits;
        return false;
    }
    int visits = 0;
};

// Each test gets its own machine with 64 KiB of RAM over the whole address space. The poke places
// only the JMP opcode at 0001; the zeros around it serve as the NOP and as the jump's address.
class SpecFileLoaderTest : public testing::Test {
protected:
    // A machine that loops at 0000-0003 (NOP; JMP 0000) from its reset.
    MiniMachine m{"Ram ram = 0x10000\n"
                  "AddrSpace bus\n"
                  "bus.range = &ram, 0, 0xFFFF\n"
                  "bus.poke = 1, 0xC3\n"
                  "SpecCore core\n"
                  "Cpu8080 cpu\n"
                  "cpu.frequency = 2000000\n"
                  "cpu.addrSpace = &bus\n"
                  "cpu.core = &core\n"
                  "SpecFileLoader loader\n"
                  "loader.addrSpace = &bus\n"};
    // These lookups run while the fixture is constructed, in declaration order, so both pointers
    // must stay below m.
    Ram* ram = m.find<Ram>("ram");
    SpecFileLoader* loader = m.find<SpecFileLoader>("loader");

    void SetUp() override
    {
        ASSERT_TRUE(ram && loader) << recordingHost().log();
        // The fill starts at 0100 to spare the loop at 0000-0003, which the processor runs during
        // the loader's warm-up.
        std::fill(ram->getBuffer() + 0x100, ram->getBuffer() + 0x10000, untouched);
        recordingHost().clear();
    }
    bool load(const Bytes& file, bool run = false)
    {
        return loader->loadFile(m.scratch.writeBytes("program.rks", file), run);
    }
    Bytes memory(int start, int count) const
    {
        return Bytes(ram->getBuffer() + start, ram->getBuffer() + start + count);
    }
    // Covers 0100 to FFFF only, the range that SetUp filled; a write below 0100 does not show
    // here.
    bool memoryUntouched() const
    {
        return std::all_of(ram->getBuffer() + 0x100, ram->getBuffer() + 0x10000, [](uint8_t b) { return b == untouched; });
    }
    std::string noChecksumWarning() const { return "Warning: no checksum in file " + m.scratch.file("program.rks") + "\n"; }
};

} // namespace

TEST_F(SpecFileLoaderTest, LoadsEveryFormOfTheFileAtItsLittleEndianAddresses)
{
    const struct {
        const char* form;
        Bytes file;
    } forms[] = {
        {"plain", header(0x1234, 0x1237) + data + checksum},
        {"sync byte", Bytes{0xE6} + header(0x1234, 0x1237) + data + checksum},
        {"sync byte and name", Bytes{0xE6} + nameBlock + header(0x1234, 0x1237) + data + checksum},
        {"name without sync byte", nameBlock + header(0x1234, 0x1237) + data + checksum},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.form);
        std::fill(ram->getBuffer() + 0x1234, ram->getBuffer() + 0x1238, untouched);
        recordingHost().clear();
        ASSERT_TRUE(load(form.file));
        // Six bytes from 1233 take in one neighbour on each side of the block, so a load that is
        // off by one address or one byte too long fails.
        EXPECT_EQ(memory(0x1233, 6), (Bytes{untouched, 0x11, 0x22, 0x33, 0x44, untouched}));
        EXPECT_EQ(recordingHost().log(), "");
    }
}

TEST_F(SpecFileLoaderTest, MissingChecksumOnlyWarns)
{
    const struct {
        Bytes tail;
        // One checksum byte counts as none, and bytes after the second are ignored without a
        // warning.
        bool warns;
    } cases[] = {{{}, true}, {{0x55}, true}, {{0x55, 0x66}, false}, {{0x55, 0x66, 0x77}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail.size());
        recordingHost().clear();
        ASSERT_TRUE(load(header(0x1000, 0x1003) + data + c.tail));
        EXPECT_EQ(memory(0x1000, 4), data);
        EXPECT_EQ(recordingHost().log(), c.warns ? noChecksumWarning() : "");
    }
}

TEST_F(SpecFileLoaderTest, RefusedFilesLeaveMemoryUntouched)
{
    // Each file fails for its own reason. The six-byte file holds all the data it claims and is
    // refused for its size. 2000 to 1000 gives 1000 - 2000 + 1, which wraps to F001, or 61441
    // bytes, far more than follow. The BASIC header claims two bytes and has four after it, so its
    // addresses alone must cause the refusal.
    const struct {
        const char* why;
        Bytes file;
    } cases[] = {
        {"six bytes", header(0x1000, 0x1000) + Bytes{0x11, 0x55}},
        {"one data byte short", header(0x1000, 0x1004) + data},
        {"whole memory claimed, a few bytes given", header(0x0000, 0xFFFF) + data + checksum},
        {"start after end claims the wrapped length", header(0x2000, 0x1000) + data + checksum},
        {"name block without its closing sync byte", Bytes{0xE6, 0xD9, 0xD9, 0xD9, 'N', 'A', 'M', 'E', 0, 0, 0, 0}},
        {"six bytes after the name block", nameBlock + header(0x1000, 0x1000) + Bytes{0x11, 0x55}},
        {"a BASIC header", header(0xD3D3, 0xD3D4) + Bytes{1, 2, 3, 4}},
        {"three sync bytes", Bytes{0xE6, 0xE6, 0xE6, 0x10, 0x11, 0x22, 0x33, 0x44, 0x55}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(load(c.file));
        EXPECT_TRUE(memoryUntouched());
    }
    EXPECT_FALSE(loader->loadFile(m.scratch.file("missing.rks"), false));
    // The log was last cleared in SetUp, so this covers all the refusals above and the missing
    // file: the loader reports them by its result only.
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecFileLoaderTest, EndBeforeStartWritesNothingButLoads)
{
    // Seven bytes: a file of six or fewer is refused.
    ASSERT_TRUE(load(header(0x1005, 0x1004) + checksum + Bytes{0}, true));
    // An end one below the start means a length of 1004 - 1005 + 1 = 0, a valid empty block,
    // unlike the wrapped length refused above.
    EXPECT_TRUE(memoryUntouched());
    EXPECT_EQ(dynamic_cast<Cpu8080Compatible*>(m.platform->getCpu())->getPC(), 0x1005);
}

TEST_F(SpecFileLoaderTest, WholeMemoryLoadsUpToFFFFAndNoFurther)
{
    // The length 0x10000 does not fit in 16 bits and would become 0 there, so this case needs
    // wider arithmetic. The load overwrites the loop at 0000, which does no harm as nothing is
    // run.
    Bytes whole(0x10000);
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = static_cast<uint8_t>(i * 7 + 3);
    ASSERT_TRUE(load(header(0x0000, 0xFFFF) + whole + checksum));
    EXPECT_EQ(memory(0, 0x10000), whole);
}

TEST_F(SpecFileLoaderTest, RunStartsAfterAWarmUpWithTheHooksWorking)
{
    CountingHook hook(0x0000);
    // addHook finds the hook by this name, so it must be set before the property.
    hook.setName("m.counter");
    Cpu* cpu = m.platform->getCpu();
    ASSERT_TRUE(cpu->setProperty("addHook", PropertyValueList{"m.counter"}));
    ASSERT_TRUE(load(header(0x1000, 0x1003) + data + checksum, true));
    // The loop at 0000 ran a second of 2 MHz clocks, 14 clocks a turn.
    EXPECT_GT(hook.visits, 2000000 / 14 - 10);
    EXPECT_FALSE(cpu->getHooksDisabled());
    // The PC is exactly the start address: the warm-up is over and the program has not yet
    // executed an instruction.
    EXPECT_EQ(dynamic_cast<Cpu8080Compatible*>(cpu)->getPC(), 0x1000);
    EXPECT_EQ(memory(0x1000, 4), data);
}

TEST(SpecFileLoaderAlone, WithoutAnAddressSpaceNothingLoads)
{
    MiniMachine m{"SpecFileLoader loader\n"};
    auto* loader = m.find<SpecFileLoader>("loader");
    ASSERT_NE(loader, nullptr);
    // The file is well formed and loads in the fixture's machine, so the refusal comes from the
    // unset address space alone, even with a run requested.
    EXPECT_FALSE(loader->loadFile(m.scratch.writeBytes("p.rks", header(0x1000, 0x1003) + data + checksum), true));
}
