// The shipped Partner's bus as a program reaches it: the memory maps that a
// decoder PROM made from the machine's known maps selects, with each module
// in the windows, the floppy module's 1793 reading a sector of drive B into
// memory, and the colour module's RAM written under its font ROM.
#include "PartnerMachine.h"

#include "core/EmuCommand.h"
#include "devices/FdImage.h"
#include "machines/partner/PartnerAddrSpace.h"

using namespace partnertest;

namespace {

class PartnerBus : public BootedPartner {
protected:
    // What a block answers at addr with the module selected.
    uint8_t blockByte(int block, int addr, int module)
    {
        static const std::vector<uint8_t> monitor = testMonitor();
        static const std::vector<uint8_t> basic = patternRom(0x2000, basicTag);
        static const std::vector<uint8_t> fddRom = patternRom(0x800, fddRomTag);
        static const std::vector<uint8_t> mcpgRom = patternRom(0x800, mcpgRomTag);
        static const std::vector<uint8_t> mcpgFont = patternRom(0x2000, mcpgFontTag);
        switch (block) {
        case RAM_LOW: return find<Ram>("ramLow")->getBuffer()[addr & 0x7FFF];
        case RAM_HIGH: return find<Ram>("ramHigh")->getBuffer()[addr & 0x7FFF];
        case SYSTEM_ROM: return monitor[addr & 0x1FFF];
        case BASIC: return basic[addr & 0x1FFF];
        case WINDOW_1:
            return module == floppyModule ? fddRom[addr & 0x7FF]
                   : module == mcpgModule ? mcpgRom[addr & 0x7FF]
                                          : monitor[addr & 0x1FFF];
        case WINDOW_2: return module == mcpgModule ? mcpgFont[addr & 0x1FFF] : monitor[addr & 0x1FFF];
        default: return 0;
        }
    }
};

} // namespace

TEST_F(PartnerBus, EveryMapShowsItsBlocksWithEachModuleInTheWindows)
{
    // Marks in the two RAM banks that tell them from each other and from the ROMs.
    for (int i = 0; i < 0x8000; ++i) {
        find<Ram>("ramLow")->getBuffer()[i] = static_cast<uint8_t>(i * 3 + 1);
        find<Ram>("ramHigh")->getBuffer()[i] = static_cast<uint8_t>(i * 5 + 0xA7);
    }
    for (int module : {noModule, floppyModule, mcpgModule}) {
        selectModule(module);
        for (int map = 0; map < 16; ++map) {
            selectMap(map);
            for (int window = 0; window < 32; ++window) {
                const int block = mapBlock(map, window);
                if (block == IO_PAGE)
                    continue;
                for (int addr : {window * 0x800, window * 0x800 + 0x3A5, window * 0x800 + 0x7FF}) {
                    ASSERT_EQ(bus->readByte(addr), blockByte(block, addr, module))
                        << "module " << std::hex << module << " map " << std::dec << map << " address " << std::hex << addr;
                }
            }
        }
    }
}

TEST_F(PartnerBus, TheIoPageAndTheModuleIoWindowAreInEveryMap)
{
    for (int map = 0; map < 16; ++map) {
        selectMap(map);
        // The 8275's status: video on, whatever the map.
        EXPECT_TRUE(bus->readByte(0xD801) & 0x04) << map;
    }
    selectMap(2);
    // Without the floppy module DC00-DDFF shows the system ROM.
    selectModule(noModule);
    EXPECT_EQ(bus->readByte(0xDC01), testMonitor()[0x1C01]);
    selectModule(floppyModule);
    bus->writeByte(0xDC01, 0x2A); // the 1793's track register
    EXPECT_EQ(bus->readByte(0xDC01), 0x2A);
    EXPECT_EQ(bus->readByte(0xDCFD), 0x2A) << "A1-A0 decoded";
}

TEST_F(PartnerBus, ASectorOfDriveBSideOneIsReadIntoMemoryThroughTheDma)
{
    // A disk of 80 tracks, 2 sides, 5 sectors of 1024 bytes, each byte its own.
    std::vector<uint8_t> image(80 * 2 * 5 * 1024);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + i / 1024);
    const std::filesystem::path disk = dir / "disk.odi";
    machinetest::writeBytes(disk, image);
    recordingHost().fileDialogAnswers.push_back(disk.string());
    machine->handleCommand(CMD_DISK_B);
    ASSERT_EQ(machine->getDiskB()->getPropertyValue("fileName"), disk.string());

    selectModule(floppyModule);
    bus->writeByte(0xDD00, 0x88); // drive B, side 1
    bus->writeByte(0xDC03, 3);    // track 3: Seek
    bus->writeByte(0xDC00, 0x10);
    bus->readByte(0xDC00);
    bus->writeByte(0xDC02, 4); // sector 4
    // 8257 channel 0: 1024 bytes to 5000, written to memory; channels 1 and 2
    // and the auto-load as the monitor left them.
    bus->writeByte(0xDB00, 0x00);
    bus->writeByte(0xDB00, 0x50);
    bus->writeByte(0xDB01, 0xFF);
    bus->writeByte(0xDB01, 0x83);
    bus->writeByte(0xDB08, 0xA7);
    bus->writeByte(0xDC00, 0x80); // Read Sector
    bus->readByte(0xDC00);        // the status read that moves the sector
    EXPECT_EQ(bus->readByte(0xDC00) & 0x9F, 0x00) << "done, no error";

    const size_t sector = ((3 * 2 + 1) * 5 + (4 - 1)) * 1024;
    int mismatches = 0;
    for (int i = 0; i < 1024; ++i)
        mismatches += ramByte(0x5000 + i) != image[sector + static_cast<size_t>(i)];
    EXPECT_EQ(mismatches, 0);

    // Drive A has no disk.
    bus->writeByte(0xDD00, 0x40);
    EXPECT_TRUE(bus->readByte(0xDC00) & 0x80) << "not ready";
}

TEST_F(PartnerBus, TheColourModulesRamIsWrittenUnderItsFontRomInWindowTwo)
{
    selectModule(mcpgModule);
    selectMap(5); // window 2 at 8000-BFFF
    bus->writeByte(0x8123, 0x5A);
    bus->writeByte(0x9FFF, 0xA5);
    EXPECT_EQ(bus->readByte(0x8123), patternRom(0x2000, mcpgFontTag)[0x123]) << "reads the font ROM";
    const uint8_t* mcpgRam = find<Ram>("mcpgRam")->getBuffer();
    EXPECT_EQ(mcpgRam[0x123], 0x5A);
    EXPECT_EQ(mcpgRam[0xFFF], 0xA5) << "4 KiB mirrored over the window's 8 KiB";
    selectModule(noModule);
    bus->writeByte(0x8124, 0x77);
    EXPECT_EQ(mcpgRam[0x124], 0) << "not without the module";
}
