// The RK-86's optional ROM disk, switched on the way a user does it: the
// commented lines of the shipped rk86.conf uncommented, an image beside the
// program, and the monitor's R command copying part of it into memory.
#include <fstream>

#include "Rk86Machine.h"
#include "bus/Ram.h"
#include "devices/RkRomDisk.h"

using namespace rk86test;

namespace {

uint8_t imageByte(int address)
{
    return static_cast<uint8_t>((address * 5) ^ (address >> 8) ^ 0xA5);
}

} // namespace

TEST_F(Rk86Machine, TheRomDiskIsOffAsShipped)
{
    start();
    EXPECT_EQ(find<RkRomDisk>("romDisk"), nullptr);
    EXPECT_EQ(find<AddressableDevice>("ppi2"), nullptr);
}

TEST_F(Rk86Machine, SwitchedOnTheRomDiskIsReadByTheMonitor)
{
    ASSERT_EQ(switchOnBlock(dir / "rk86" / "rk86.conf", "# Optional ROM disk"), 4);
    std::string image;
    for (int address = 0; address < 0x10000; ++address)
        image += static_cast<char>(imageByte(address));
    std::ofstream(dir / "rk86" / "romdisk.bin", std::ios::binary) << image;

    start();
    ASSERT_NE(find<RkRomDisk>("romDisk"), nullptr) << recordingHost().log();
    EXPECT_TRUE(recordingHost().log().empty()) << recordingHost().log();
    runSeconds(2);
    // R start,end,destination: both address bytes of the disk are used.
    type("R1234,1243,3000\r");
    runSeconds(0.5);
    const uint8_t* ram = find<Ram>("ram")->getBuffer();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(ram[0x3000 + i], imageByte(0x1234 + i)) << i;
    EXPECT_EQ(ram[0x3010], 0);
}
