// The Specialist's ROM disk on its own 8255: address on ports A and C, data
// on port B; made with or without an image file.
#include <gtest/gtest.h>

#include <vector>

#include "devices/Ppi8255.h"
#include "machines/MiniMachine.h"
#include "machines/spec/SpecRomDisk.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {
constexpr int portA = 0, portB = 1, portC = 2, control = 3;
// Bit 7 marks a mode word and bit 1 makes port B an input; the remaining zeros leave mode 0 with
// ports A and C as outputs.
constexpr uint8_t readMode = 0x82; // A and C out, B in

// Needs readMode set beforehand, or the address would not reach the disk. The low byte goes to
// port A and the high byte to port C: 0312 is sent as 12 and 03.
uint8_t readDisk(Ppi8255* ppi, int address)
{
    ppi->writeByte(portA, static_cast<uint8_t>(address));
    ppi->writeByte(portC, static_cast<uint8_t>(address >> 8));
    return ppi->readByte(portB);
}
} // namespace

TEST(SpecRomDiskTest, AddressOnPortsAAndCReadsTheImageOnPortB)
{
    ScratchDir files;
    std::vector<uint8_t> image(1000);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 1);
    const std::string file = files.writeBytes("disk.bin", image);
    MiniMachine m("SpecRomDisk disk = \"" + file + "\"\nPpi8255 ppi\nppi.circuit = &disk\n");
    auto* ppi = m.find<Ppi8255>("ppi");
    ASSERT_NE(ppi, nullptr) << recordingHost().log();
    EXPECT_EQ(recordingHost().log(), "");
    ppi->writeByte(control, readMode);
    EXPECT_EQ(readDisk(ppi, 0x0000), image[0]);
    EXPECT_EQ(readDisk(ppi, 0x0312), image[0x312]);
    // The last byte of the image and the first address after it; the image's last byte is BC, so
    // the two results cannot be confused.
    EXPECT_EQ(readDisk(ppi, 999), image[999]);
    EXPECT_EQ(readDisk(ppi, 1000), 0xFF) << "past the file's end";
    EXPECT_EQ(readDisk(ppi, 0xFFFF), 0xFF);
    // The address latch survives a reset of the machine.
    ppi->writeByte(portA, 0x12);
    ppi->writeByte(portC, 0x03);
    m.platform->reset();
    // Asked of the disk itself and not through the 8255, so the result does not depend on the mode
    // the chip is in after the reset.
    EXPECT_EQ(m.find<SpecRomDisk>("disk")->getPortB(), image[0x312]);
}

TEST(SpecRomDiskTest, WithoutAnImageItReadsFFAndAMissingFileIsReported)
{
    // A file that cannot be found is reported, but the disk is still made and behaves like one
    // without an image.
    MiniMachine m("SpecRomDisk bare\nSpecRomDisk lost = nowhere/disk.bin\n"
                  "Ppi8255 ppi\nppi.circuit = &bare\n");
    auto* bare = m.find<SpecRomDisk>("bare");
    auto* lost = m.find<SpecRomDisk>("lost");
    ASSERT_TRUE(bare && lost);
    EXPECT_NE(recordingHost().log().find("nowhere/disk.bin"), std::string::npos) << recordingHost().log();
    for (SpecRomDisk* disk : {bare, lost}) {
        // Both latches get values other than FF, which shows that reading ports A and C does not
        // give the address back.
        disk->setPortA(0x34);
        disk->setPortC(0x12);
        EXPECT_EQ(disk->getPortB(), 0xFF);
        EXPECT_EQ(disk->getPortA(), 0xFF);
        EXPECT_EQ(disk->getPortC(), 0xFF);
    }
}
