#include <gtest/gtest.h>

#include <string>

#include "core/ObjectFactory.h"
#include "core/PropertyValueList.h"
#include "core/ScratchDir.h"
#include "devices/Ppi8255.h"
#include "devices/RkRomDisk.h"
#include "support/RecordingHost.h"
#include "support/TestEmulation.h"
#include "DiskFiles.h"

using namespace disktest;

namespace {

// Port A input, ports B and C output: how the program sets the chip up to
// read the disk.
constexpr uint8_t romDiskMode = 0x90;

class RkRomDiskFixture : public testing::Test {
protected:
    // The disk made by the factory from the file, behind a real 8255.
    void attach(const std::string& file)
    {
        EmuObject* made = ObjectFactory::instance().create("RkRomDisk", PropertyValueList(file));
        disk = dynamic_cast<RkRomDisk*>(made);
        ASSERT_NE(disk, nullptr);
        disk->setName("romDisk");
        ppi = new Ppi8255;
        ASSERT_TRUE(ppi->setProperty("circuit", PropertyValueList("romDisk")));
        ppi->reset();
        ppi->writeByte(Ppi8255::controlReg, romDiskMode);
    }
    uint8_t readAt(uint16_t address)
    {
        ppi->writeByte(Ppi8255::portBReg, static_cast<uint8_t>(address));
        ppi->writeByte(Ppi8255::portCReg, static_cast<uint8_t>(address >> 8));
        return ppi->readByte(Ppi8255::portAReg);
    }

    ScratchDir scratch;
    TestEmulation emulation;
    RkRomDisk* disk = nullptr; // both deleted with the emulation
    Ppi8255* ppi = nullptr;
};

TEST_F(RkRomDiskFixture, PortsBAndCAddressTheByteOnPortA)
{
    Bytes image(0x10000 + 16);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i ^ (i >> 8) ^ 0x5A);
    writeFile(scratch.file("disk.bin"), image);
    attach(scratch.file("disk.bin"));

    ppi->writeByte(Ppi8255::portBReg, 0x34);
    ppi->writeByte(Ppi8255::portCReg, 0x12);
    EXPECT_EQ(ppi->readByte(Ppi8255::portAReg), image[0x1234]);
    for (uint16_t address : {0x0000, 0x00FF, 0x8000, 0xFFFF})
        EXPECT_EQ(readAt(address), image[address]) << address;
    // A new low byte keeps the high one.
    ppi->writeByte(Ppi8255::portBReg, 0x01);
    EXPECT_EQ(ppi->readByte(Ppi8255::portAReg), image[0xFF01]);
    // Nothing comes back from the address ports (read as inputs once the
    // chip is set up so), and port A takes no write.
    EXPECT_EQ(disk->getPortB(), 0xFF);
    EXPECT_EQ(disk->getPortC(), 0xFF);
    disk->setPortA(0);
    EXPECT_EQ(readAt(0x1234), image[0x1234]);
    EXPECT_TRUE(recordingHost().log().empty());
}

TEST_F(RkRomDiskFixture, PastAShortFileTheDiskReadsFF)
{
    Bytes image(1000, 0x11);
    writeFile(scratch.file("short.bin"), image);
    attach(scratch.file("short.bin"));
    EXPECT_EQ(readAt(999), 0x11);
    EXPECT_EQ(readAt(1000), 0xFF);
    EXPECT_EQ(readAt(0xFFFF), 0xFF);
}

TEST_F(RkRomDiskFixture, AMissingFileReadsFFAndSaysWhere)
{
    std::string missing = scratch.file("none.bin");
    attach(missing);
    EXPECT_EQ(readAt(0), 0xFF);
    EXPECT_EQ(readAt(0x1234), 0xFF);
    EXPECT_NE(recordingHost().log().find(missing), std::string::npos) << recordingHost().log();
}

} // namespace
