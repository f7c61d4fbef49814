// The Orion-128 running its real monitors from the shipped configuration:
// the greeting, commands typed through the keyboard layout, ORDOS started
// from the ROM disk as on the machine, program files from the command line,
// by drop and onto ORDOS drive B:, a disk booted through the floppy add-on,
// the beeper, and what the user is told when a file is missing.
#include <algorithm>
#include <set>
#include <vector>

#include "OrionMachine.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "core/EmuCommand.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/GeneralSoundSource.h"

using namespace oriontest;

namespace {

// The lines of ORDOS's shell that show it came up from the ROM disk: the
// four drive panels' heads, the files of drive A: and the count of its bytes.
const char* const romDiskFiles[] = {"VC$",    "ATLAS$", "M128A$",  "AVI$", "AVI.OV", "TASM$", "DS210$", "KBALT$",
                                    "EDDSK$", "EDFILE$", "LDOS$", "VBOX", "FT01",   "TCOD$", "PRTSC$"};

void expectOrdosShell(const std::string& text)
{
    for (const char* drive : {" A:", " B:", " C:", " D:"})
        EXPECT_TRUE(contains(text, drive)) << drive << "\n" << text;
    for (const char* file : romDiskFiles)
        EXPECT_TRUE(contains(text, std::string(" ") + file + " ")) << file << "\n" << text;
    EXPECT_TRUE(contains(text, "51664/C9D0H")) << text;
}

int count(const std::string& text, const std::string& part)
{
    int found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

// A disk whose first sector is what LDOS$ boots: a JMP, "ATLAS", and code
// that prints a line through the monitor and waits.
std::vector<uint8_t> bootDisk()
{
    std::vector<uint8_t> image(80 * 2 * 5 * 1024, 0xE5);
    const uint8_t head[] = {0xC3, 0x30, 0x00, 'A', 'T', 'L', 'A', 'S'};
    std::copy(std::begin(head), std::end(head), image.begin());
    image[0x2F] = 0; // a system disk
    const uint8_t code[] = {0x21, 0x40, 0x00,  // LXI H, 0040
                            0xCD, 0x18, 0xF8,  // CALL F818: print the text
                            0xC3, 0x36, 0x00}; // JMP $
    std::copy(std::begin(code), std::end(code), image.begin() + 0x30);
    const char text[] = "BOOTED FROM DISK A";
    std::copy(std::begin(text), std::end(text), image.begin() + 0x40);
    return image;
}

} // namespace

TEST_F(OrionMachine, ClockIsTwoAndAHalfMegahertzExactly)
{
    start({"-orion"});
    EXPECT_EQ(emulation->getFrequency() % 2500000, 0);
    EXPECT_EQ(machine->getCpu()->getClockDivider(), emulation->getFrequency() / 2500000);
}

TEST_F(OrionMachine, DumpCommandTypedShowsTheMonitorsFirstBytes)
{
    start({"-orion"});
    runSeconds(2);
    type("DF800\r");
    runSeconds(3);
    const std::string text = screenText();
    EXPECT_TRUE(contains(text, "=>DF800")) << text;
    EXPECT_TRUE(contains(text, " F800  C3 42 F8 C3 AF FB C3 0D FA C3 CC F3 C3 77 FA C3")) << text;
    EXPECT_TRUE(contains(text, " F8F0  CA 08 F9")) << "a page of 256 bytes\n" << text;
}

TEST_F(OrionMachine, ColourCommandFillsTheColourPlaneInPageOneAndShowsSixteenColours)
{
    // "C1A": sixteen colours, and through page 1 every colour byte of the
    // screen 1A: blue for clear bits, bright green for set ones.
    start({"-orion"});
    runSeconds(2);
    const uint8_t* page0 = find<Ram>("ram0")->getBuffer();
    const uint8_t* page1 = find<Ram>("ram1")->getBuffer();
    const std::vector<uint8_t> screenBefore(page0 + 0xC000, page0 + 0xF000);
    type("C1A\r");
    runSeconds(1);
    EXPECT_EQ(machine->getRenderer()->getPropertyValue("crtMode"), "16-color 384×256@50.08Hz");
    EXPECT_TRUE(std::all_of(page1 + 0xC000, page1 + 0xF000, [](uint8_t b) { return b == 0x1A; }));
    EXPECT_EQ(find<AddrSpaceMapper>("pages")->getCurPage(), 0) << "back in page 0";
    EXPECT_NE(std::vector<uint8_t>(page0 + 0xC000, page0 + 0xF000), screenBefore) << "the command echoed";
    CrtFrame picture = frame();
    std::set<uint32_t> colours(picture.pixels, picture.pixels + picture.width * picture.height);
    EXPECT_EQ(colours, (std::set<uint32_t>{0x0000C0, 0x00FF00}));
    EXPECT_TRUE(shows("ОРИОН-128.2")) << screenText();
}

TEST_F(OrionMachine, RCommandStartsOrdosFromTheRomDisk)
{
    start({"-orion"});
    runSeconds(2);
    type("R\r");
    runSeconds(2);
    expectOrdosShell(screenText());
    // The shell draws in sixteen colours: white text on blue.
    EXPECT_EQ(machine->getRenderer()->getPropertyValue("crtMode"), "16-color 384×256@50.08Hz");
    EXPECT_EQ(frame().pixels[0], 0x0000C0u);
}

TEST_F(OrionMachine, BootLoaderMonitorStartsOrdosAtOnceOrAsksWithoutARomDisk)
{
    useBootLoaderMonitor();
    start({"-orion"});
    runSeconds(2);
    expectOrdosShell(screenText());

    emulation.reset();
    std::filesystem::remove(dir / "orion" / "romdisk1.bin");
    start({"-orion"});
    runSeconds(2);
    EXPECT_TRUE(shows("ВВОД?")) << screenText();
}

TEST_F(OrionMachine, ProgramNamedOnTheCommandLineStartsAndDroppedOneToo)
{
    // LDOS$, the ROM disk's disk loader, as a file: with no disk in drive A
    // it says so.
    const std::filesystem::path file = dir / "ldos.bru";
    writeBytes(file, romDiskFile("LDOS$"));
    start({file.string()});
    EXPECT_EQ(machine->getName(), "orion") << "chosen by the extension";
    runSeconds(2); // LDOS$ waits a second for the drive
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "DRIVE ISN'T READY!")) << text;
    EXPECT_FALSE(shows("ОРИОН-128")) << text;

    emulation.reset();
    start({"-orion"});
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), file.string());
    runSeconds(2);
    text = screenText();
    EXPECT_TRUE(contains(text, "DRIVE ISN'T READY!")) << text;
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(OrionMachine, DiskChosenForDriveABootsThroughTheFloppyController)
{
    writeBytes(dir / "ldos.bru", romDiskFile("LDOS$"));
    const std::vector<uint8_t> disk = bootDisk();
    writeBytes(dir / "boot.odi", disk);
    start({"-orion", (dir / "ldos.bru").string()});
    runSeconds(2);
    ASSERT_TRUE(contains(screenText(), "DRIVE ISN'T READY!")) << screenText();
    recordingHost().fileDialogAnswers.push_back((dir / "boot.odi").string());
    emulation->handleCommand(machine->getWindow(), CMD_DISK_A);
    type(" "); // "press a key": LDOS$ tries again
    runSeconds(1);
    const std::string text = screenText();
    EXPECT_TRUE(contains(text, "BOOTED FROM DISK A")) << text;
    const uint8_t* page0 = find<Ram>("ram0")->getBuffer();
    EXPECT_TRUE(std::equal(page0, page0 + 0x400, disk.begin())) << "the first sector, copied to 0000";
}

TEST_F(OrionMachine, FileLoadedWithoutRunIsOnOrdosDriveB)
{
    writeBytes(dir / "ldos.bru", romDiskFile("LDOS$"));
    start({"-orion", "-l", (dir / "ldos.bru").string()});
    runSeconds(2);
    EXPECT_TRUE(shows("ОРИОН-128.2")) << "the monitor runs on\n" << screenText();
    type("R\r");
    runSeconds(2);
    const std::string text = screenText();
    EXPECT_EQ(count(text, " LDOS$ "), 2) << "on drive A: and drive B:\n" << text;
}

TEST_F(OrionMachine, BeeperSoundsAtEveryPromptThroughInte)
{
    // The prompt ends with a bell, which the monitor rings by toggling EI and
    // DI: the beeper goes high and low while it rings.
    start({"-orion"});
    auto* beeper = find<GeneralSoundSource>("beepSoundSource");
    ASSERT_NE(beeper, nullptr);
    bool high = false, low = false;
    for (int i = 0; i < 400; ++i) {
        runSeconds(0.0025);
        (dynamic_cast<Cpu8080Compatible*>(machine->getCpu())->getInte() ? high : low) = true;
    }
    EXPECT_TRUE(high && low);
    runSeconds(1);
    const uint64_t lessThanASample = emulation->getFrequency() / 48000 / 3;
    emulation->runTicks(lessThanASample);
    EXPECT_EQ(beeper->sampleValue(), 0) << "silent at the prompt";
}

TEST_F(OrionMachine, MissingMonitorAndRomDiskAreReportedWithWhereTheyWereLookedFor)
{
    std::filesystem::remove(dir / "orion" / "m2_2rk.bin");
    std::filesystem::remove(dir / "orion" / "romdisk1.bin");
    start({"-orion"});
    runSeconds(0.5);
    const std::string log = recordingHost().log();
    EXPECT_TRUE(contains(log, (dir / "orion" / "m2_2rk.bin").string())) << log;
    EXPECT_TRUE(contains(log, (dir / "orion" / "romdisk1.bin").string())) << log;
    machine->draw();
}
