// The floppy add-on as the shipped configuration wires it: the 1793, the
// drive register and the status register on the memory bus, a sector of an
// .odi image read through them, and the status register's busy and
// interrupt bits, which reading it leaves as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AddressableDevice.h"
#include "devices/FdImage.h"
#include "machines/ShippedMachine.h"
#include "support/PropertyValues.h"

using namespace machinetest;

namespace {

constexpr int fdcStatus = 0xF710, fdcTrack = 0xF711, fdcSector = 0xF712, fdcData = 0xF713;
constexpr int driveRegister = 0xF714, queryRegister = 0xF718;
constexpr uint8_t cmdSeek = 0x10, cmdReadSector = 0x80;
constexpr uint8_t notBusy = 0x01, noIrq = 0x80;
constexpr int sectorSize = 1024, sectors = 5, sides = 2, tracks = 80;

uint8_t imageByte(int offset, int salt)
{
    return static_cast<uint8_t>(offset * 7 + (offset >> 10) * 13 + salt);
}

// The Orion's configuration with no firmware: nothing runs, the bus is
// written and read as the processor would.
class OrionFloppy : public ShippedMachineTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepare("orion", {}));
        for (int drive = 0; drive < 2; ++drive) {
            std::vector<uint8_t> image(tracks * sides * sectors * sectorSize);
            for (size_t i = 0; i < image.size(); ++i)
                image[i] = imageByte(static_cast<int>(i), drive);
            images[drive] = (dir / ("disk" + std::to_string(drive) + ".odi")).string();
            writeBytes(images[drive], image);
        }
        ASSERT_NO_FATAL_FAILURE(start({"-orion"}));
        bus = find<AddressableDevice>("addrSpace");
        ASSERT_NE(bus, nullptr);
        ASSERT_TRUE(find<FdImage>("diskA")->setProperty("fileName", valueList({images[0].c_str()})));
        ASSERT_TRUE(find<FdImage>("diskB")->setProperty("fileName", valueList({images[1].c_str()})));
    }

    uint8_t query() { return bus->readByte(queryRegister); }

    std::string images[2];
    AddressableDevice* bus = nullptr;
};

} // namespace

TEST_F(OrionFloppy, SectorOfTheSelectedDriveAndSideReadsThroughTheController)
{
    // Drive 1, side 1 (bit 4 clear), track 3, sector 2.
    bus->writeByte(driveRegister, 0x01);
    bus->writeByte(fdcData, 3);
    bus->writeByte(fdcStatus, cmdSeek);
    EXPECT_EQ(bus->readByte(fdcTrack), 3);
    bus->readByte(fdcStatus);
    bus->writeByte(fdcSector, 2);
    bus->writeByte(fdcStatus, cmdReadSector);
    EXPECT_EQ(query(), noIrq) << "busy while the sector is read";
    const int offset = ((3 * sides + 1) * sectors + 1) * sectorSize;
    int wrong = 0;
    for (int i = 0; i < sectorSize; ++i)
        wrong += bus->readByte(fdcData) != imageByte(offset + i, 1);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(query(), noIrq | notBusy);

    // Drive 0, side 0, the same sector, through the controller's second
    // address and the drive register's.
    bus->writeByte(0xF704, 0x10);
    bus->writeByte(0xF702, 2);
    bus->writeByte(0xF700, cmdReadSector);
    const int side0 = ((3 * sides + 0) * sectors + 1) * sectorSize;
    EXPECT_EQ(bus->readByte(0xF703), imageByte(side0, 0));
    EXPECT_EQ(bus->readByte(fdcData), imageByte(side0 + 1, 0));
}

TEST_F(OrionFloppy, StatusRegisterShowsBusyAndInterruptWithoutClearingThem)
{
    EXPECT_EQ(query(), noIrq | notBusy);
    EXPECT_EQ(bus->readByte(0xF708), noIrq | notBusy) << "its second address";
    // A seek requests an interrupt; reading the status register here leaves
    // it, reading the 1793's own status clears it.
    bus->writeByte(fdcData, 10);
    bus->writeByte(fdcStatus, cmdSeek);
    EXPECT_EQ(query(), notBusy);
    EXPECT_EQ(query(), notBusy);
    bus->readByte(fdcStatus);
    EXPECT_EQ(query(), noIrq | notBusy);
    // Writes change nothing.
    bus->writeByte(queryRegister, 0x00);
    EXPECT_EQ(query(), noIrq | notBusy);
}
