// The Eureka from the shipped configuration. No Eureka firmware is at hand:
// a ROM of the test's own drives the 8255's ROM disk, the screen's modes and
// the INTE beeper, and the Specialist's Monitor, put in its place, boots and
// keeps its tape commands on files through the hooks.
#include <fstream>
#include <set>

#include "SpecMachine.h"
#include "bus/Ram.h"
#include "host/GeneralSoundSource.h"
#include "machines/spec/EurekaRenderer.h"

using namespace spectest;

namespace {

constexpr int romDiskAddress = 0x1234;

// At C000: the 8255 in mode 82; the ROM disk's byte at 1234 (port C 92: the
// disk on, address bits 8-14 = 12) stored at 9000; colour mode (port C 40,
// the disk off) and the four colours' byte 1B at 9001; EI; a loop.
const std::vector<uint8_t> testRom = {
    0x31, 0xFF, 0x8F,       // LXI SP,8FFFh
    0x3E, 0x82, 0x32, 0x03, 0xFF, // MVI A,82h; STA FF03h
    0x3E, 0x34, 0x32, 0x00, 0xFF, // MVI A,34h; STA FF00h
    0x3E, 0x92, 0x32, 0x02, 0xFF, // MVI A,92h; STA FF02h
    0x3A, 0x01, 0xFF,       // LDA FF01h
    0x32, 0x00, 0x90,       // STA 9000h
    0x3E, 0x40, 0x32, 0x02, 0xFF, // MVI A,40h; STA FF02h
    0x3E, 0x1B, 0x32, 0x01, 0x90, // MVI A,1Bh; STA 9001h
    0xFB,                   // EI
    0xC3, 0x23, 0xC0,       // JMP $
};

class EurekaMachine : public machinetest::ShippedMachineTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(prepare("spec", {})); }

    void writeFile(const std::string& name, std::vector<uint8_t> bytes, size_t size)
    {
        bytes.resize(std::max(size, bytes.size()), 0x00);
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
};

} // namespace

TEST_F(EurekaMachine, TestRomReadsTheRomDiskSwitchesToColourAndBeeps)
{
    std::vector<uint8_t> romDisk(0x8000);
    for (size_t i = 0; i < romDisk.size(); ++i)
        romDisk[i] = static_cast<uint8_t>(i * 13 + (i >> 8));
    writeFile("spec/eureka.rom", testRom, 0x1000);
    writeFile("spec/eureka_romdisk.bin", romDisk, 0);
    start({"-eureka"});
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().log(), "");

    const uint8_t* video = find<Ram>("videoRam")->getBuffer();
    EXPECT_EQ(video[0], romDisk[romDiskAddress]);
    auto* renderer = find<EurekaRenderer>("renderer");
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->getPropertyValue("crtMode"), "Color 384×256@50.08Hz");
    machine->draw();
    CrtFrame frame = renderer->getFrame();
    ASSERT_EQ(frame.width, 417);
    const uint32_t* line1 = frame.pixels + (10 + 1) * frame.width + 21;
    const uint32_t colours[8] = {0, 0, 0x0000FF, 0x0000FF, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(line1[x], colours[x]) << x;

    auto* beep = find<GeneralSoundSource>("beepSoundSource");
    ASSERT_NE(beep, nullptr);
    beep->sampleValue();
    emulation->runTicks(emulation->getFrequency() / 48000 / 3); // less than a mixer period
    EXPECT_EQ(beep->sampleValue(), GeneralSoundSource::fullLevel) << "EI: INTE high";
}

TEST_F(EurekaMachine, MissingFilesAreReportedWithWhereTheyWereLookedFor)
{
    start({"-eureka"});
    runSeconds(0.2);
    const std::string log = recordingHost().log();
    EXPECT_TRUE(contains(log, (dir / "spec" / "eureka.rom").string())) << log;
    EXPECT_TRUE(contains(log, (dir / "spec" / "eureka_romdisk.bin").string())) << log;
    machine->draw();
}

TEST_F(EurekaMachine, SpecialistMonitorInItsPlaceBootsAndSavesThroughTheHooks)
{
    if (!machinetest::haveTestData({monitorRom}))
        GTEST_SKIP() << "Specialist Monitor not found";
    std::filesystem::copy_file(testData(monitorRom), dir / "spec" / "eureka.rom");
    writeFile("spec/eureka_romdisk.bin", {}, 0x8000);
    start({"-eureka"});
    runSeconds(2);
    const machinetest::GlyphSet glyphs = machinetest::specGlyphs(testData(monitorRom).string());
    auto screenText = [&] {
        machine->draw();
        return machinetest::joinedLines(machinetest::readFrameText(machine->getRenderer()->getFrame(), glyphs));
    };
    EXPECT_TRUE(contains(screenText(), "PROGRAM ?")) << screenText();
    for (HostKey key : {HK_F1, HK_RETURN}) {
        emulation->processKey(machine->getWindow(), key, true, 0);
        runSeconds(0.1);
        emulation->processKey(machine->getWindow(), key, false, 0);
        runSeconds(0.1);
    }
    runSeconds(0.3);
    EXPECT_TRUE(contains(screenText(), machinetest::asDrawn("* МОНИТОР ?", glyphs))) << screenText();

    uint8_t* memory = find<Ram>("ram")->getBuffer();
    for (int a = 0x1000; a <= 0x10FF; ++a)
        memory[a] = static_cast<uint8_t>(a * 3);
    const std::string file = (dir / "saved.rks").string();
    recordingHost().fileDialogAnswers = {file};
    type("W1000,10FF\r");
    runSeconds(1);
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4u + 0x100 + 2) << screenText();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x00, 0x10, 0xFF, 0x10}));
    for (int a = 0x1000; a <= 0x10FF; ++a)
        memory[a] = 0;
    recordingHost().fileDialogAnswers = {file};
    type("R\r");
    runSeconds(1);
    for (int a = 0x1000; a <= 0x10FF; ++a)
        ASSERT_EQ(memory[a], static_cast<uint8_t>(a * 3)) << std::hex << a;
}

TEST_F(EurekaMachine, ProgramFileFromTheCommandLineRunsOnTheSpecialistMonitor)
{
    if (!machinetest::haveTestData({monitorRom, "spec/Xonix.rks"}))
        GTEST_SKIP() << "Specialist test data not found";
    std::filesystem::copy_file(testData(monitorRom), dir / "spec" / "eureka.rom");
    writeFile("spec/eureka_romdisk.bin", {}, 0x8000);
    start({"-eureka", testData("spec/Xonix.rks").string()});
    runSeconds(1);
    machine->draw();
    const machinetest::GlyphSet glyphs = machinetest::specGlyphs(testData(monitorRom).string());
    const std::string text =
        machinetest::joinedLines(machinetest::readFrameText(machine->getRenderer()->getFrame(), glyphs));
    EXPECT_TRUE(contains(text, "* * * X O N I X * * *")) << text;
}
