// The Vector's program files loaded straight into memory on the real boot
// ROM: memory images with and without a start, BASIC programs with and
// without their tape header, and what is refused with memory untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VectorMachine.h"
#include "devices/FileLoader.h"

using namespace vectortest;

namespace {

// Since 13 is odd, the values repeat only every 256 bytes, so an image loaded a few bytes off its
// place cannot match.
std::vector<uint8_t> pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 13 + 1);
    return bytes;
}

// A mark of the boot ROM's load map: the step of this 256-byte page.
int markAddr(int page)
{
    // A band holds 32 pages and lies 24 bytes after the one before; within a band each page is 256
    // bytes further on. Page 3 gives C318, page 21 (hex) gives C018 + 18 + 100 = C130.
    return (0xC018 + (page >> 5) * 24 + (page & 0x1F) * 256) & 0xFFFF;
}

// All eight bytes must be 7E, so a partly drawn mark counts as none.
bool marked(const uint8_t* ram, int page)
{
    for (int i = 0; i < 8; ++i)
        if (ram[markAddr(page) + i] != 0x7E)
            return false;
    return true;
}

// Low byte first, as the 8080 stores words; addr + 1 does not wrap, so addr must stay below FFFF.
int word(const uint8_t* ram, int addr)
{
    return ram[addr] | ram[addr + 1] << 8;
}

// Two BASIC lines linked from 4301: 4301 -> 4309 -> 4311 (the end), with
// bytes after the end that must stay out.
const std::vector<uint8_t> basicText = {0x09, 0x43, 0x0A, 0x00, 0xAA, 0x31, 0x00, 0x00, // line 10
                                        0x11, 0x43, 0x14, 0x00, 0xBB, 0x32, 0x00, 0x00, // line 20
                                        0x00, 0x00,                                     // the end link
                                        0xEE, 0xEE};

class VectorLoader : public VectorMachine {
protected:
    void SetUp() override
    {
        VectorMachine::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here before a machine is started.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(start({"-vector"}));
        runSeconds(1);
    }
    FileLoader* loader() const { return machine->getLoader(); }
    // A copy of the whole 64 KiB, so a snapshot taken before a load stays as it was for the
    // comparison afterwards.
    std::vector<uint8_t> memory() const { return std::vector<uint8_t>(ram(), ram() + 0x10000); }
};

} // namespace

TEST_F(VectorLoader, ImageWithoutRunWaitsInTheRomsIdleLoopWithItsLoadMarked)
{
    const std::vector<uint8_t> image = pattern(0x300); // 0100-03FF
    ASSERT_TRUE(loader()->loadFile(writeFile("game.rom", image), false));
    EXPECT_EQ(cpu()->getPC(), 0x00DF);
    EXPECT_TRUE(addrSpace()->isRomEnabled());
    for (int addr = 0; addr < 0x100; ++addr)
        ASSERT_EQ(ram()[addr], 0) << addr;
    for (size_t i = 0; i < image.size(); ++i)
        ASSERT_EQ(ram()[0x100 + i], image[i]) << i;
    // 300 bytes from 0100 fill pages 1 to 3 exactly; pages 0 and 4 catch a mark too many at either
    // end.
    for (int page = 0; page < 8; ++page)
        EXPECT_EQ(marked(ram(), page), page >= 1 && page <= 3) << page;
}

TEST_F(VectorLoader, ImageWithRunStartsAtItsAddressWithTheRomOff)
{
    // The name picks the address: an r0m extension wholly in lower or upper case loads at 0000,
    // while the mixed R0m, or r0m as a bare name without a dot, loads at 0100.
    const struct {
        const char* name;
        int addr;
    } cases[] = {{"game.rom", 0x0100}, {"GAME.ROM", 0x0100}, {"game.bin", 0x0100}, {"boot.r0m", 0x0000},
                 {"BOOT.R0M", 0x0000}, {"a.R0m", 0x0100}, {"r0m", 0x0100}};
    const std::vector<uint8_t> image = pattern(0x80);
    for (const auto& c : cases) {
        // Set anew for each case, because the load before left interrupts off and the check below
        // would then prove nothing.
        cpu()->setInte(true);
        ASSERT_TRUE(loader()->loadFile(writeFile(c.name, image), true)) << c.name;
        EXPECT_EQ(cpu()->getPC(), c.addr) << c.name;
        EXPECT_FALSE(addrSpace()->isRomEnabled()) << c.name;
        EXPECT_FALSE(cpu()->getInte()) << c.name;
        EXPECT_EQ(ram()[c.addr + 0x7F], image[0x7F]) << c.name;
        EXPECT_FALSE(marked(ram(), c.addr >> 8)) << c.name;
    }
}

TEST_F(VectorLoader, ImageThatDoesNotFitBelow10000IsRefusedMemoryUntouched)
{
    const std::vector<uint8_t> before = memory();
    // FF01 bytes from 0100 would end at 10000, one byte past the memory. The r0m below starts at
    // 0000, so its full 10000 bytes just fit.
    EXPECT_FALSE(loader()->loadFile(writeFile("big.rom", pattern(0x10000 - 0x100 + 1)), true));
    EXPECT_EQ(memory(), before);
    EXPECT_NE(recordingHost().log().find("more than fits"), std::string::npos) << recordingHost().log();
    EXPECT_TRUE(loader()->loadFile(writeFile("whole.r0m", pattern(0x10000)), true));
    EXPECT_EQ(ram()[0xFFFF], pattern(0x10000)[0xFFFF]);
}

TEST_F(VectorLoader, BasicProgramGoesWhereBasicKeepsItsTextFollowingItsLinks)
{
    // The load without a start goes first, so the typed RUN can only be looked for after the
    // second one.
    for (bool run : {false, true}) {
        ASSERT_TRUE(loader()->loadFile(writeFile("prog.bas", basicText), run)) << run;
        EXPECT_FALSE(addrSpace()->isRomEnabled());
        EXPECT_EQ(ram()[0x4300], 0);
        for (size_t i = 0; i < 18; ++i)
            EXPECT_EQ(ram()[0x4301 + i], basicText[i]) << i;
        // The text with its end link takes 18 bytes, 4301-4312; the first EE of the file would
        // land at 4313.
        EXPECT_NE(ram()[0x4313], 0xEE);
        // All three cells hold the address just after the end link: 4301 + 12 hex = 4313.
        for (int cell : {0x4045, 0x4047, 0x4049})
            EXPECT_EQ(word(ram(), cell), 0x4313) << run;
        // The length is given because the four characters in memory need not be followed by a
        // zero.
        const std::string typed(reinterpret_cast<const char*>(ram() + 0x3DBF), 4);
        if (run) {
            EXPECT_EQ(typed, "RUN\r");
            EXPECT_EQ(ram()[0x3DB8], 4);
            EXPECT_EQ(ram()[0x3DB9], 4);
            EXPECT_EQ(ram()[0x3DBA], 0);
        }
    }
}

TEST_F(VectorLoader, BasicTapeFileStartsFiveBytesAfterItsSyncByte)
{
    // The sync byte E6 is at offset 11, so the program begins at offset 16, after the four bytes
    // 01-04.
    std::vector<uint8_t> file = {0xD3, 0xD3, 0xD3, 0xD3, 'P', 'R', 'O', 'G', 0x00, 0x00, 0x55, 0xE6, 0x01, 0x02, 0x03, 0x04};
    file.insert(file.end(), basicText.begin(), basicText.end());
    ASSERT_TRUE(loader()->loadFile(writeFile("prog.cas", file), false));
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(ram()[0x4301 + i], basicText[i]) << i;
    EXPECT_EQ(word(ram(), 0x4045), 0x4313);
}

TEST_F(VectorLoader, BasicTapeHeaderWithoutAProgramIsRefusedMemoryUntouched)
{
    // In the second file E6 is at offset 9 of 14 bytes, so the program would begin at 14, right at
    // the end of the file, with nothing left to load.
    const std::vector<std::vector<uint8_t>> files = {
        {0xD3, 0xD3, 0xD3, 0xD3, 'P', 'R', 'O', 'G', 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, // no E6
        {0xD3, 0xD3, 0xD3, 0xD3, 'P', 'R', 'O', 'G', 0x00, 0xE6, 0x00, 0x00, 0x00, 0x00}, // 5 bytes from E6
    };
    const std::vector<uint8_t> before = memory();
    for (const auto& file : files)
        EXPECT_FALSE(loader()->loadFile(writeFile("prog.BAS", file), true));
    EXPECT_EQ(memory(), before);
    EXPECT_EQ(cpu()->getPC() < 0x8000, true);
    EXPECT_FALSE(loader()->loadFile((dir / "missing.bas").string(), true));
}

// A plain TEST, since the fixture would install the 32 KiB ROM; here the 2 KiB one is put under
// the file name of the 32 KiB one.
TEST(VectorLoaderShortRom, BasicNeedsTheBootRomThatHoldsIt)
{
    const std::vector<machinetest::FirmwareFile> firmware = {{"vector/boots_2k.bin", "vector/unboot32k.rt"}};
    if (!machinetest::haveFirmware(firmware))
        GTEST_SKIP() << "boots_2k.bin not found";
    machinetest::ShippedMachine shipped;
    ASSERT_NO_FATAL_FAILURE(shipped.prepare("vector", firmware));
    ASSERT_NO_FATAL_FAILURE(shipped.start({"-vector"}));
    shipped.runSeconds(0.5);
    // Drops what the start may have logged, so the message found below comes from the refused
    // load.
    recordingHost().clear();
    auto* ram = shipped.find<Ram>("ram");
    const std::vector<uint8_t> before(ram->getBuffer(), ram->getBuffer() + 0x10000);
    std::filesystem::path file = shipped.dir / "prog.bas";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the loader opens it.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(basicText.data()), basicText.size());
    EXPECT_FALSE(shipped.machine->getLoader()->loadFile(file.string(), true));
    EXPECT_NE(recordingHost().log().find("holds no BASIC"), std::string::npos) << recordingHost().log();
    EXPECT_EQ(std::vector<uint8_t>(ram->getBuffer(), ram->getBuffer() + 0x10000), before);
}
