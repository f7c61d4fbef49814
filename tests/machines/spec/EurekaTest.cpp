// The Eureka's parts: the renderer's two modes, chosen by the 8255's port C
// at once; the ROM disk on the same 8255, its data on port B only while port
// C bit 7 is 1; the beeper on INTE.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "bus/Ram.h"
#include "devices/Ppi8255.h"
#include "host/GeneralSoundSource.h"
#include "machines/MiniMachine.h"
#include "machines/spec/EurekaCore.h"
#include "machines/spec/EurekaRenderer.h"
#include "machines/spec/SpecKeyboard.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

constexpr int portA = 0, portB = 1, portC = 2, control = 3;
constexpr uint8_t columnsOut = 0x82; // A out, B in, C out

// A ROM-disk image of 40000 bytes: more than the 32 KiB the disk reaches.
std::vector<uint8_t> romDiskImage()
{
    std::vector<uint8_t> image(40000);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 3 + 1);
    return image;
}

class EurekaTest : public testing::Test {
protected:
    ScratchDir files;
    std::vector<uint8_t> image = romDiskImage();
    std::string imageFile = files.writeBytes("romdisk.bin", image);
    MiniMachine m{"EurekaCore core\n"
                  "Cpu8080 cpu\n"
                  "cpu.core = &core\n"
                  "GeneralSoundSource beep\n"
                  "core.beepSoundSource = &beep\n"
                  "Ram videoRam = 0x3000\n"
                  "EurekaRenderer renderer\n"
                  "renderer.videoRam = &videoRam\n"
                  "core.crtRenderer = &renderer\n"
                  "SpecKeyboard keyboard\n"
                  "EurekaPpi8255Circuit circuit = \"" +
                  imageFile +
                  "\"\n"
                  "circuit.specKeyboard = &keyboard\n"
                  "circuit.crtRenderer = &renderer\n"
                  "Ppi8255 ppi\n"
                  "ppi.circuit = &circuit\n"};
    Ppi8255* ppi = m.find<Ppi8255>("ppi");
    EurekaRenderer* renderer = m.find<EurekaRenderer>("renderer");
    Ram* videoRam = m.find<Ram>("videoRam");
    SpecKeyboard* keyboard = m.find<SpecKeyboard>("keyboard");

    void SetUp() override
    {
        ASSERT_TRUE(ppi && renderer && videoRam && keyboard) << recordingHost().log();
        ppi->writeByte(control, columnsOut);
    }
    // Port B with the ROM-disk address on port A (low) and port C (high,
    // with port C's bits 6 and 7 as given).
    uint8_t readAt(int address, uint8_t portCHighBits)
    {
        ppi->writeByte(portA, static_cast<uint8_t>(address));
        ppi->writeByte(portC, static_cast<uint8_t>(address >> 8 | portCHighBits));
        return ppi->readByte(portB);
    }
    uint32_t pixel(int x, int y)
    {
        CrtFrame frame = renderer->getFrame();
        return frame.pixels[y * frame.width + x];
    }
};

} // namespace

TEST_F(EurekaTest, RomDiskReachesPortBOnlyWhilePortCBit7IsSet)
{
    // No key is held: the keyboard's bits are all 1, and the AND is the byte.
    for (int address : {0x0000, 0x0123, 0x1234, 0x7FFF}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(readAt(address, 0x80), image[address]);
        EXPECT_EQ(readAt(address, 0x00), 0xFF);
    }
    // Address bit 15 is always 0: the image's rest past 32 KiB is never read.
    EXPECT_EQ(readAt(0x7F00 | 0x45, 0x80), image[0x7F45]);
    EXPECT_EQ(readAt(0x0045, 0xFF), image[0x7F45]) << "port C 0xFF: address bits 8-14 all set";

    // A held key pulls its row's bit low, the disk's byte or not.
    keyboard->setKeyState(MK_CR, true); // row 0, column 0: port B bit 2
    const int address = 0x0100;         // column 0 driven (port A bit 0 clear)
    EXPECT_EQ(readAt(address, 0x80), image[address] & 0xFB);
    EXPECT_EQ(readAt(address, 0x00), 0xFB);
}

TEST_F(EurekaTest, PortCBit6SwitchesTheModeAtOnceAndThePictureAtTheNextFrame)
{
    videoRam->writeByte(0, 0x1B); // column 0, line 0: 00 01 10 11
    renderer->renderFrame();
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "Mono 384×256@50.08Hz");
    const uint32_t mono[8] = {0, 0, 0, 0xC0C0C0, 0xC0C0C0, 0, 0xC0C0C0, 0xC0C0C0};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixel(x, 0), mono[x]) << x;

    ppi->writeByte(portC, 0x40);
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "Color 384×256@50.08Hz");
    EXPECT_EQ(pixel(3, 0), 0xC0C0C0u) << "the picture waits for the next frame";
    renderer->renderFrame();
    const uint32_t colour[8] = {0, 0, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(pixel(x, 0), colour[x]) << x;

    // A mode word zeroes port C: mono again. No toggle changes it.
    ppi->writeByte(control, columnsOut);
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "Mono 384×256@50.08Hz");
    renderer->toggleColorMode();
    EXPECT_FALSE(renderer->getColorMode());
}

TEST_F(EurekaTest, BeeperFollowsInte)
{
    auto* beep = m.find<GeneralSoundSource>("beep");
    auto* core = m.find<EurekaCore>("core");
    ASSERT_TRUE(beep && core);
    beep->sampleValue();
    core->inte(true);
    m.emulation->runTicks(100); // less than one sound-mixer period
    EXPECT_EQ(beep->sampleValue(), GeneralSoundSource::fullLevel);
    core->inte(false);
    m.emulation->runTicks(100);
    EXPECT_EQ(beep->sampleValue(), 0);
}

TEST_F(EurekaTest, RendererFramesThePictureInTheVisibleArea)
{
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList{"yes"}));
    videoRam->writeByte(0x2FFF, 0x01); // column 47, line 255: its last pixel
    renderer->renderFrame();
    CrtFrame frame = renderer->getFrame();
    ASSERT_EQ(frame.width, 417);
    ASSERT_EQ(frame.height, 288);
    EXPECT_EQ(frame.pixels[(10 + 255) * 417 + 21 + 383], 0xC0C0C0u);
    EXPECT_EQ(std::set<uint32_t>(frame.pixels, frame.pixels + 10 * 417), std::set<uint32_t>{0});
    EXPECT_EQ(renderer->getPropertyValue("visibleArea"), "yes");
    EXPECT_FALSE(renderer->setProperty("visibleArea", PropertyValueList{"1"}));
}

TEST(EurekaPartsAlone, RendererRefusesWhatIsNoRamAndAMissingRomDiskIsReported)
{
    MiniMachine other{"Rom rom = nothing.rom, 0x100\nEurekaRenderer renderer\nrenderer.videoRam = &rom\n"
                      "EurekaPpi8255Circuit circuit = no/such/romdisk.bin\n"};
    const std::string log = recordingHost().log();
    EXPECT_NE(log.find("Set property m.renderer.videoRam failed"), std::string::npos) << log;
    EXPECT_NE(log.find("no/such/romdisk.bin"), std::string::npos) << log;
    auto* unwired = other.find<EurekaRenderer>("renderer");
    ASSERT_NE(unwired, nullptr);
    unwired->renderFrame(); // no video memory: a dark picture
    CrtFrame frame = unwired->getFrame();
    EXPECT_EQ(std::set<uint32_t>(frame.pixels, frame.pixels + 384 * 256), std::set<uint32_t>{0});
}
