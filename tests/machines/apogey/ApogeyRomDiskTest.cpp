// The Apogey's 512 KiB ROM disk: its address latch on the second 8255's
// ports, a short or missing image, and the real image read through the
// monitor's R command and started as on the machine.
#include <gtest/gtest.h>

#include <vector>

#include "ApogeyMachine.h"
#include "core/ScratchDir.h"
#include "machines/apogey/ApogeyRomDisk.h"
#include "support/TestEmulation.h"

using namespace apogeytest;
using namespace machinetest;

namespace {

// A byte that tells every offset of the 19-bit disk apart from its neighbours.
uint8_t imageByte(int offset)
{
    return static_cast<uint8_t>(offset ^ (offset >> 8) * 3 ^ (offset >> 15) * 29);
}

std::vector<uint8_t> image(int size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[static_cast<size_t>(i)] = imageByte(i);
    return bytes;
}

} // namespace

TEST(ApogeyRomDiskTest, RisingPortCBitSevenTakesThePageFromPortB)
{
    TestEmulation emulation;
    ScratchDir scratch;
    ApogeyRomDisk disk(scratch.writeBytes("disk.bin", image(ApogeyRomDisk::apogeyImageSize)));
    enum Port { B, C };
    const struct {
        Port port;
        uint8_t value;
        int address;
    } steps[] = {
        {B, 0x05, 0x00005},
        {C, 0x80, 0x28005}, // rising bit 7: page 5, bits 14-8 from C, the low byte kept
        {B, 0x10, 0x28010},
        {C, 0x85, 0x28510}, // bit 7 still high: only bits 14-8
        {C, 0x85, 0x28510},
        {C, 0x7F, 0x2FF10}, // bit 7 falls: only bits 14-8
        {B, 0x0B, 0x2FF0B},
        {C, 0x81, 0x5810B}, // rising again: page 11
        {B, 0xFF, 0x581FF},
    };
    for (const auto& step : steps) {
        if (step.port == B)
            disk.setPortB(step.value);
        else
            disk.setPortC(step.value);
        EXPECT_EQ(disk.getAddress(), step.address) << (step.port == B ? "B " : "C ") << int(step.value);
        EXPECT_EQ(disk.getPortA(), imageByte(step.address));
    }
    EXPECT_EQ(disk.getPortB(), 0xFF);
    EXPECT_EQ(disk.getPortC(), 0xFF);
    disk.setPortA(0x12);
    EXPECT_EQ(disk.getAddress(), 0x581FF);
}

TEST(ApogeyRomDiskTest, ShortOrMissingImageReadsFFBeyondItsEnd)
{
    TestEmulation emulation;
    ScratchDir scratch;
    ApogeyRomDisk shortDisk(scratch.writeBytes("short.bin", image(0x8000 + 3)));
    shortDisk.setPortB(0x01);
    shortDisk.setPortC(0x80); // page 1, offset 0x0001
    EXPECT_EQ(shortDisk.getPortA(), imageByte(0x8001));
    shortDisk.setPortB(0x03);
    EXPECT_EQ(shortDisk.getPortA(), 0xFF);
    EXPECT_EQ(recordingHost().log(), "");

    ApogeyRomDisk missing(scratch.file("missing.bin"));
    EXPECT_EQ(missing.getPortA(), 0xFF);
    EXPECT_NE(recordingHost().log().find(scratch.file("missing.bin")), std::string::npos) << recordingHost().log();
}

TEST_F(ApogeyMachine, MonitorReadsTheRomDiskPageThatAnAddressAbove8000Selects)
{
    // R with addresses from 8005 puts 05 on port B and 80 on port C: page 5.
    startApogey();
    runSeconds(2);
    type("R8005,8014,3000\r");
    runSeconds(0.3);
    type("D3000,300F\r");
    runSeconds(0.5);
    const std::vector<uint8_t> disk = readBytes(dir / "apogey" / "apogee_extrom_romdisk.bin");
    ASSERT_EQ(disk.size(), 0x80000u);
    const std::string expected = rkDumpLine(0x3000, disk.data() + 0x28005);
    EXPECT_TRUE(contains(screenText(), expected)) << screenText() << "\nexpected: " << expected;
}

TEST_F(ApogeyMachine, RomDiskMenuStartsFromTheMonitorAndOpensItsSections)
{
    // The disk's first page copies the menu into memory and runs it; the
    // sections are listed from further pages.
    startApogey();
    runSeconds(2);
    type("R0,FF\r");
    runSeconds(0.3);
    type("G0\r");
    runSeconds(2);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "АПОГЕЙ БК01Ц ROM ДИСК")) << text;
    EXPECT_TRUE(contains(text, "ГРАФИЧЕСКИЕ ИГРЫ")) << text;
    EXPECT_TRUE(contains(text, "УТИЛИТЫ")) << text;
    type("\r");
    runSeconds(1);
    text = screenText();
    EXPECT_FALSE(contains(text, "УТИЛИТЫ")) << text;
    EXPECT_TRUE(contains(text, "GONKI")) << text;
}
