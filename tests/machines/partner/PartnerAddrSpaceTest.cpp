// The Partner's decoder: the PROM's bytes as blocks, the windows each map
// gives each block, the map and module registers, a PROM that is not there,
// and the processor's direct path through a map that changes under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080.h"
#include "host/Pal.h"
#include "machines/MiniMachine.h"
#include "machines/partner/PartnerAddrSpace.h"
#include "machines/partner/PartnerModuleSelector.h"
#include "support/PropertyValues.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

// A PROM whose map m gives window w the block (m + w) mod 9, so that each
// map shows every block somewhere else.
std::vector<uint8_t> rotatingProm()
{
    std::vector<uint8_t> prom(PartnerAddrSpace::promSize);
    for (int map = 0; map < 16; ++map)
        for (int window = 0; window < 32; ++window) {
            int block = (map + window) % 9;
            prom[map * 32 + window] = block == 8 ? 0xFF : static_cast<uint8_t>(~(1 << block));
        }
    return prom;
}

// Nine RAMs of 64 KiB, the first eight blocks 0 to 7 (block 8 left as it
// comes, selecting nothing), and the map register on a bus of its own.
std::string blocksConfig(const std::string& promFile)
{
    std::string config;
    for (int b = 0; b < 9; ++b)
        config += "Ram block" + std::to_string(b) + " = 0x10000\n";
    config += "PartnerAddrSpace bus = " + promFile + "\n";
    for (int b = 0; b < 8; ++b)
        config += "bus.memBlock = " + std::to_string(b) + ", &block" + std::to_string(b) + "\n";
    config += "PartnerAddrSpaceSelector maps\nmaps.addrSpace = &bus\n";
    return config;
}

} // namespace

TEST(PartnerAddrSpaceTest, PromBytesDecodeToTheBlocksOfTheirFirstLowLine)
{
    const struct {
        uint8_t byte;
        int block;
    } cases[] = {
        {0x00, 0}, {0xFE, 0}, {0x01, 1}, {0xFD, 1}, {0x03, 2}, {0xFB, 2}, {0xF7, 3}, {0xEF, 4},
        {0xDF, 5}, {0x5F, 5}, {0x1F, 6}, {0x3F, 6}, {0xBF, 6}, {0x7F, 7}, {0xFF, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PartnerAddrSpace::decodePromByte(c.byte), c.block) << std::hex << int(c.byte);
}

TEST(PartnerAddrSpaceTest, EachMapGivesEachWindowItsBlockAtTheAddressAsGiven)
{
    ScratchDir promDir;
    const std::string prom = promDir.writeBytes("prom.bin", rotatingProm());
    MiniMachine m(blocksConfig(prom));
    auto* bus = m.find<PartnerAddrSpace>("bus");
    auto* maps = m.find<AddressableDevice>("maps");
    ASSERT_TRUE(bus && maps);
    EXPECT_EQ(recordingHost().log(), "");
    std::vector<uint8_t*> blocks;
    for (int b = 0; b < 9; ++b)
        blocks.push_back(m.find<Ram>("block" + std::to_string(b))->getBuffer());

    for (int map = 0; map < 16; ++map) {
        maps->writeByte(0, static_cast<uint8_t>(map << 4 | 0x0F)); // the low bits are not wired
        ASSERT_EQ(bus->getMap(), map);
        for (int window = 0; window < 32; ++window) {
            const int addr = window * 0x800 + 0x123;
            const int block = (map + window) % 9;
            SCOPED_TRACE("map " + std::to_string(map) + " window " + std::to_string(window));
            EXPECT_EQ(bus->blockAt(addr), block);
            bus->writeByte(addr, static_cast<uint8_t>(map * 32 + window));
            if (block == 8) { // no line low: nothing is selected
                EXPECT_EQ(bus->readByte(addr), 0xFF);
                continue;
            }
            EXPECT_EQ(blocks[block][addr], static_cast<uint8_t>(map * 32 + window));
            EXPECT_EQ(bus->readByte(addr), blocks[block][addr]);
        }
    }
    // Block 8 is a block too: given a device, the windows without a low line reach it.
    ASSERT_TRUE(bus->setProperty("memBlock", valueList({"8", "m.block8"})));
    maps->writeByte(0, 0x00);
    bus->writeByte(8 * 0x800, 0x99);
    EXPECT_EQ(blocks[8][8 * 0x800], 0x99);

    bus->reset();
    EXPECT_EQ(bus->getMap(), 0);
}

TEST(PartnerAddrSpaceTest, APromFileNotOf512BytesLeavesNoMapAndSaysWhere)
{
    const struct {
        const char* what;
        int size; // -1: no file
        const char* said;
    } cases[] = {
        {"missing", -1, "cannot be read"},
        {"empty", 0, "holds 0 bytes, not 512"},
        {"short", 300, "holds 300 bytes, not 512"},
        {"long", 513, "holds 513 bytes, not 512"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir promDir;
        if (c.size >= 0)
            promDir.writeBytes("prom.bin", std::vector<uint8_t>(static_cast<size_t>(c.size), 0xFE));
        const std::string prom = promDir.file("prom.bin");
        MiniMachine m(blocksConfig(prom));
        const std::string log = recordingHost().log();
        EXPECT_NE(log.find(palMakeFullPath(prom)), std::string::npos) << log;
        EXPECT_NE(log.find(c.said), std::string::npos) << log;
        EXPECT_NE(log.find("no memory map"), std::string::npos) << log;

        auto* bus = m.find<PartnerAddrSpace>("bus");
        ASSERT_NE(bus, nullptr);
        EXPECT_FALSE(bus->hasProm());
        uint8_t* block0 = m.find<Ram>("block0")->getBuffer();
        for (int addr : {0x0000, 0x7FFF, 0xFFFF, 0x10000, -1}) {
            bus->writeByte(addr, 0x55);
            EXPECT_EQ(bus->readByte(addr), 0xFF) << addr;
        }
        EXPECT_EQ(block0[0], 0);
        EXPECT_EQ(bus->blockAt(0), -1);
    }
}

TEST(PartnerAddrSpaceTest, MemBlockTakesNineBlocksAndRefusesWhatItCannotUse)
{
    ScratchDir promDir;
    MiniMachine m(blocksConfig(promDir.writeBytes("prom.bin", std::vector<uint8_t>(512, 0xFE))) +
                  "EmuObjectGroup notABusDevice\n");
    auto* bus = m.find<PartnerAddrSpace>("bus");
    ASSERT_NE(bus, nullptr);
    uint8_t* block0 = m.find<Ram>("block0")->getBuffer();
    block0[0x10] = 0x42;
    // Outside 0 to 8: accepted, nothing stored.
    for (const char* index : {"9", "-1"})
        EXPECT_TRUE(bus->setProperty("memBlock", valueList({index, "m.block1"}))) << index;
    EXPECT_EQ(bus->readByte(0x10), 0x42);
    // Refused, nothing stored: no index, a missing or wrong object, and the
    // decoder itself (every access would go round for ever).
    EXPECT_FALSE(bus->setProperty("memBlock", valueList({"x", "m.block1"})));
    EXPECT_FALSE(bus->setProperty("memBlock", valueList({"0", "m.nothing"})));
    EXPECT_FALSE(bus->setProperty("memBlock", valueList({"0", "m.notABusDevice"})));
    EXPECT_FALSE(bus->setProperty("memBlock", valueList({"0", "m.bus"})));
    EXPECT_EQ(bus->readByte(0x10), 0x42);
}

TEST(PartnerModuleSelectorTest, TheFirstLowLineOfTheLowNibbleSelectsThePageOfAllThreeWindows)
{
    MiniMachine m("AddrSpaceMapper w1 = 6\nAddrSpaceMapper w2 = 6\nAddrSpaceMapper io = 6\n"
                  "PartnerModuleSelector modules\nmodules.mappers = &w1, &w2, &io\n"
                  "AddrSpaceMapper two = 2\n");
    auto* modules = m.find<PartnerModuleSelector>("modules");
    ASSERT_NE(modules, nullptr);
    const struct {
        uint8_t value;
        int page;
    } cases[] = {{0xFE, 0}, {0xFD, 1}, {0xFB, 2}, {0xF7, 3}, {0xFF, 5}, {0x00, 0}, {0x0F, 5}, {0xFA, 0}, {0xF9, 1},
                 {0x13, 2}, {0x07, 3}};
    for (const auto& c : cases) {
        modules->writeByte(0xDE00, c.value);
        for (const char* mapper : {"w1", "w2", "io"})
            EXPECT_EQ(m.find<AddrSpaceMapper>(mapper)->getCurPage(), c.page) << std::hex << int(c.value) << mapper;
    }
    EXPECT_EQ(modules->readByte(0xDE00), 0xFF);

    // Three mappers or nothing: a window left behind would show another module.
    for (const auto& names : {valueList({"m.w1", "m.w2"}), valueList({"m.w1", "m.w2", "m.nothing"}),
                              valueList({"m.w1", "m.w2", "m.io", "m.two"})})
        EXPECT_FALSE(modules->setProperty("mappers", names));
    // A mapper too small for the page leaves its page as it was.
    ASSERT_TRUE(modules->setProperty("mappers", valueList({"m.w1", "m.w2", "m.two"})));
    modules->writeByte(0, 0xFD);
    modules->writeByte(0, 0xFF);
    EXPECT_EQ(m.find<AddrSpaceMapper>("two")->getCurPage(), 1);
    EXPECT_EQ(m.find<AddrSpaceMapper>("w1")->getCurPage(), 5);
}

TEST(PartnerAddrSpaceTest, TheProcessorSeesANewMapFromTheInstructionAfterTheWrite)
{
    // Map 0: all RAM low; map 1: 0000-07FF RAM high; both: the map register
    // at F800 (block 2). The program stores 11 at 0100, selects map 1, stores
    // 22 at 0100 and halts.
    std::vector<uint8_t> prom(512, 0xFE);
    for (int map = 0; map < 2; ++map)
        prom[map * 32 + 31] = 0xFB;
    prom[32] = 0xFD;
    ScratchDir promDir;
    MiniMachine m("Ram low = 0x10000\nRam high = 0x10000\nPartnerAddrSpaceSelector maps\n"
                  "PartnerAddrSpace bus = " +
                  promDir.writeBytes("prom.bin", prom) +
                  "\nbus.memBlock = 0, &low\nbus.memBlock = 1, &high\nbus.memBlock = 2, &maps\n"
                  "maps.addrSpace = &bus\n"
                  "Cpu8080 cpu\ncpu.frequency = 2000000\ncpu.addrSpace = &bus\ncpu.startAddr = 0x1000\n");
    const uint8_t program[] = {0x3E, 0x11, 0x32, 0x00, 0x01, // MVI A,11; STA 0100
                               0x3E, 0x10, 0x32, 0x00, 0xF8, // MVI A,10; STA F800 (map 1)
                               0x3E, 0x22, 0x32, 0x00, 0x01, // MVI A,22; STA 0100
                               0x76};                        // HLT
    uint8_t* low = m.find<Ram>("low")->getBuffer();
    uint8_t* high = m.find<Ram>("high")->getBuffer();
    std::copy(std::begin(program), std::end(program), low + 0x1000);
    m.platform->reset();
    m.emulation->runTicks(1000);
    EXPECT_EQ(low[0x100], 0x11);
    EXPECT_EQ(high[0x100], 0x22);
    EXPECT_EQ(m.find<PartnerAddrSpace>("bus")->getMap(), 1);
}
