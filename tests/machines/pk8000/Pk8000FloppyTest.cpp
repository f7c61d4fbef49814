// The floppy registers around the 1793: the control register selects drive
// and head and resets the controller; the status registers answer the byte
// the program stored for the controller's busy and interrupt-request lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/FdImage.h"
#include "devices/Fdc1793.h"
#include "machines/MiniMachine.h"
#include "machines/pk8000/Pk8000FdcStatusRegisters.h"
#include "machines/pk8000/Pk8000FddControlRegister.h"

using namespace machinetest;

namespace {

constexpr int sectorSize = 1024;

class Pk8000Floppy : public testing::Test {
protected:
    MiniMachine m{"FdImage disk = 80, 2, 5, 1024\n"
                  "Fdc1793 fdc\n"
                  "fdc.fdImage = 0, &disk\n"
                  "Pk8000FddControlRegister control\n"
                  "control.fdc = &fdc\n"
                  "Pk8000FdcStatusRegisters status\n"
                  "status.fdc = &fdc\n"};
    Fdc1793* fdc = m.find<Fdc1793>("fdc");
    Pk8000FddControlRegister* control = m.find<Pk8000FddControlRegister>("control");
    Pk8000FdcStatusRegisters* status = m.find<Pk8000FdcStatusRegisters>("status");

    void SetUp() override
    {
        ASSERT_TRUE(fdc && control && status);
        std::string image = m.scratch.writeBytes("disk.img", std::vector<uint8_t>(80 * 2 * 5 * sectorSize));
        ASSERT_TRUE(m.find<FdImage>("disk")->openFile(image));
    }
    std::string driveAndHead() const
    {
        std::string info = fdc->getDebugInfo();
        return info.substr(info.find("D:"), 7);
    }
};

TEST_F(Pk8000Floppy, AStatusReadAnswersTheByteStoredForBusyAndRequest)
{
    for (int addr = 0x10; addr < 0x14; ++addr)
        status->writeByte(addr, static_cast<uint8_t>(0xA0 + (addr & 3)));
    EXPECT_EQ(status->readByte(0), 0xA0) << "idle";

    fdc->writeByte(FDC_COMMAND_STATUS, 0x00); // Restore: a type I command raises the request
    EXPECT_EQ(status->readByte(1), 0xA1);
    EXPECT_EQ(status->readByte(3), 0xA1) << "any address; the request stays";

    fdc->writeByte(FDC_SECTOR, 1);
    fdc->writeByte(FDC_COMMAND_STATUS, 0x80); // Read Sector: busy
    EXPECT_EQ(status->readByte(2), 0xA3);
    fdc->readByte(FDC_COMMAND_STATUS); // the controller's own status clears the request
    EXPECT_EQ(status->readByte(0), 0xA2);
    for (int i = 0; i < sectorSize; ++i)
        fdc->readByte(FDC_DATA);
    EXPECT_EQ(status->readByte(0), 0xA0) << "the sector read";
}

TEST_F(Pk8000Floppy, TheControlRegisterSelectsDriveAndHeadAndResetsTheController)
{
    control->writeByte(0, 0x50);
    EXPECT_EQ(driveAndHead(), "D:1 H:1");
    control->writeByte(0, 0x10);
    EXPECT_EQ(driveAndHead(), "D:0 H:1");
    fdc->writeByte(FDC_DATA, 5);
    fdc->writeByte(FDC_COMMAND_STATUS, 0x10); // Seek to track 5
    EXPECT_EQ(fdc->readByte(FDC_TRACK), 5);
    control->writeByte(0, 0x80);
    EXPECT_EQ(fdc->readByte(FDC_TRACK), 0) << "reset";
    EXPECT_EQ(driveAndHead(), "D:0 H:0");
    EXPECT_EQ(control->readByte(0), 0xFF);

    Pk8000FddControlRegister alone;
    alone.writeByte(0, 0xC0); // nothing to reach, and no crash
    Pk8000FdcStatusRegisters idle;
    idle.writeByte(0, 0x42);
    EXPECT_EQ(idle.readByte(1), 0x42) << "without a controller it counts as idle";
}

} // namespace
