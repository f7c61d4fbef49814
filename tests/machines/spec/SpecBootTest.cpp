// The Specialist running its real Monitor from the shipped configuration: the
// boot loader's wait and the Monitor's prompt, a command typed through the
// keyboard layout, the Monitor's tape commands on files through the hooks
// and on a recording, and program files from the command line and dropped.
#include <cstdio>

#include "SpecMachine.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"
#include "machines/spec/SpecFileLoader.h"
#include "machines/spec/SpecVideoRam.h"

using namespace spectest;
using machinetest::fillPattern;
using machinetest::patternMismatches;

namespace {

// Gives two upper-case digits for 0 to 255, the form the Monitor prints: 10 becomes "0A". The
// buffer has room for three digits and the terminator, and snprintf cuts off whatever is longer.
std::string hexByte(int value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// Xonix.rks: start and end (0000-0A43, low byte first), the data, the checksum.
constexpr int xonixEnd = 0x0A43;
constexpr int xonixHeader = 4;

// Returns the index of the first screen line that contains the part, or -1 when none does. An
// index rather than a yes or no lets a test check where one text stands relative to another.
int lineIndex(const std::vector<std::string>& lines, const std::string& part)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(part) != std::string::npos)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST_F(SpecMachine, BootLoaderWaitsForATapeAndReturnEntersTheMonitor)
{
    start({"-spec"});
    runSeconds(2);
    std::vector<std::string> lines = screenLines();
    const int waiting = lineIndex(lines, "PROGRAM ?");
    ASSERT_GE(waiting, 0) << screenText();
    EXPECT_EQ(lineIndex(lines, drawn("* МОНИТОР ?")), -1);
    // Only a key of the top row leaves the wait: Return alone does nothing.
    tap(HK_RETURN);
    EXPECT_EQ(lineIndex(screenLines(), drawn("* МОНИТОР ?")), -1) << screenText();
    enterMonitor();
    // The prompt must stand on the line right after "PROGRAM ?", so entering the Monitor neither
    // clears the screen nor leaves a gap.
    EXPECT_EQ(lineIndex(screenLines(), drawn("* МОНИТОР ?")), waiting + 1) << screenText();
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMachine, ProcessorRunsAtTwoMegahertz)
{
    start({"-spec"});
    EXPECT_EQ(machine->getCpu()->getClockDivider(), emulation->getFrequency() / 2000000);
    // Without a zero remainder the integer division above would round down, and a matching divider
    // would not prove exactly 2 MHz.
    EXPECT_EQ(emulation->getFrequency() % 2000000, 0);
}

TEST_F(SpecMachine, DumpCommandTypedThroughTheLayoutShowsTheRom)
{
    start({"-spec"});
    runSeconds(2);
    enterMonitor();
    type("D C000,C00F\r");
    runSeconds(0.5);
    // The expected bytes come from the ROM file itself, so the test holds for whatever image is
    // installed. The size check keeps rom[0] to rom[15] within the vector.
    std::vector<uint8_t> rom = readBytes(dir / "spec" / "spec.rom");
    ASSERT_GE(rom.size(), 16u);
    // The command's range includes its end: C000 to C00F is 16 bytes. They are joined to the
    // address as one string, so a wrong byte or a break in the row fails the search.
    std::string expected = "C000";
    for (int i = 0; i < 16; ++i)
        expected += " " + hexByte(rom[i]);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, drawn("* МОНИТОР ? D C000,C00F"))) << text;
    EXPECT_TRUE(contains(text, expected)) << text << "\nexpected: " << expected;
}

TEST_F(SpecMachine, WriteCommandSavesAFileThatReadLoadsBackAndTheLoaderToo)
{
    start({"-spec"});
    runSeconds(2);
    enterMonitor();
    uint8_t* memory = find<Ram>("ram")->getBuffer();
    fillPattern(memory, 0x1000, 0x17FF);
    const std::string file = (dir / "saved.rks").string();
    // The file dialog opened by the command takes its answer from this list, so the name has to be
    // there before the command is typed.
    recordingHost().fileDialogAnswers = {file};
    type("W1000,17FF\r");
    runSeconds(1);
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen()) << "closed back at the prompt";

    // Start and end low byte first, the data, the checksum: the Monitor's own
    // record, less its leader and sync byte.
    std::vector<uint8_t> bytes = readBytes(file);
    // 1000 to 17FF inclusive is 0x800 = 2048 bytes, and with 4 address bytes and 2 checksum bytes
    // the file has 2054. The check is fatal because the lines below index into the vector.
    ASSERT_EQ(bytes.size(), 4u + 0x800 + 2) << screenText();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x00, 0x10, 0xFF, 0x17}));
    ASSERT_EQ(patternMismatches(bytes.data() + 4, 0x1000, 0x17FF), 0);

    // The pattern is still in memory from the save. Without this clearing, the comparison after
    // "R" would pass even if nothing had been read.
    for (int a = 0x1000; a <= 0x17FF; ++a)
        memory[a] = 0;
    recordingHost().fileDialogAnswers = {file};
    type("R\r");
    runSeconds(1);
    ASSERT_EQ(patternMismatches(memory + 0x1000, 0x1000, 0x17FF), 0);
    // The file ends with the checksum's low byte first, while the screen shows the high byte
    // first: a file ending in 34 12 must give "=1234".
    const std::string sum = hexByte(bytes[bytes.size() - 1]) + hexByte(bytes[bytes.size() - 2]);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "=" + sum)) << text << "\nchecksum " << sum;
    EXPECT_FALSE(find<TapeRedirector>("tapeIn")->isOpen());

    for (int a = 0x1000; a <= 0x17FF; ++a)
        memory[a] = 0;
    // The false loads without starting the program. The empty log afterwards also shows that the
    // loader found a checksum, as it warns about a file without one.
    ASSERT_TRUE(find<SpecFileLoader>("loader")->loadFile(file, false));
    ASSERT_EQ(patternMismatches(memory + 0x1000, 0x1000, 0x17FF), 0);
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMachine, NamedRecordOfTheOutputCommandLoadsByName)
{
    start({"-spec"});
    runSeconds(2);
    enterMonitor();
    uint8_t* memory = find<Ram>("ram")->getBuffer();
    fillPattern(memory, 0x2000, 0x20FF);
    const std::string file = (dir / "named.rks").string();
    recordingHost().fileDialogAnswers = {file};
    type("O2000,20FF\r");
    runSeconds(0.5); // the Monitor asks for the name
    type("GAME\r");
    runSeconds(1);
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 8u) << screenText();
    // The record opens with three D9 bytes and the typed name, ahead of the addresses, with no
    // sync byte in front.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{0xD9, 0xD9, 0xD9, 'G', 'A', 'M', 'E'}));

    for (int a = 0x2000; a <= 0x20FF; ++a)
        memory[a] = 0;
    recordingHost().fileDialogAnswers = {file};
    type("I\r");
    runSeconds(0.5);
    type("GAME\r");
    runSeconds(1);
    ASSERT_EQ(patternMismatches(memory + 0x2000, 0x2000, 0x20FF), 0) << screenText();

    // The loader reads the same record, name block and all.
    for (int a = 0x2000; a <= 0x20FF; ++a)
        memory[a] = 0;
    ASSERT_TRUE(find<SpecFileLoader>("loader")->loadFile(file, false));
    ASSERT_EQ(patternMismatches(memory + 0x2000, 0x2000, 0x20FF), 0);
}

TEST_F(SpecMachine, SoundFileChosenInTheDialogIsRecordedAndPlayedThroughTheMonitorsOwnRoutines)
{
    start({"-spec"});
    runSeconds(2);
    enterMonitor();
    uint8_t* memory = find<Ram>("ram")->getBuffer();
    fillPattern(memory, 0x3000, 0x30FF);
    // "W" with a WAV name: the recorder takes the tape output of the Monitor's
    // own routine, and the prompt finishes the file.
    const std::string tape = (dir / "block.wav").string();
    recordingHost().fileDialogAnswers = {tape};
    type("W3000,30FF\r");
    // The signal passes at tape speed here, so the block of 256 bytes gets eight emulated seconds,
    // where the hooks save 2048 bytes within one.
    runSeconds(8);
    std::vector<uint8_t> wav = readBytes(tape);
    ASSERT_GT(wav.size(), 44u + 44100u) << "more than a second of tape\n" << screenText();
    // Bytes 40 to 43 of the WAV header hold the data length, low byte first. It equals the file
    // size less the 44 header bytes only once the recorder has completed the header. The size
    // check above keeps these indices valid.
    EXPECT_EQ(wav[40] | wav[41] << 8 | wav[42] << 16 | wav[43] << 24, static_cast<int>(wav.size() - 44))
        << "the header finished";

    // "R" with that name: the player plays it, the hooks stand aside.
    for (int a = 0x3000; a <= 0x30FF; ++a)
        memory[a] = 0;
    recordingHost().fileDialogAnswers = {tape};
    type("R\r");
    EXPECT_TRUE(emulation->getWavReader()->isPlaying());
    runSeconds(8);
    ASSERT_EQ(patternMismatches(memory + 0x3000, 0x3000, 0x30FF), 0) << screenText();
    EXPECT_TRUE(contains(screenText(), "=30FF")) << screenText();
}

namespace {
// Compares memory from 0000 to 0A43 with the file's data and expects the processor at the
// program's start. Call it right after loading, before any time is run, since the running program
// moves the PC and may change its memory. A fatal check in here ends only this function, and the
// calling test goes on.
void expectXonixLoaded(Platform* machine, Ram* ram, const std::vector<uint8_t>& file)
{
    // 4 address bytes, 0x0A43 + 1 = 2628 data bytes and 2 checksum bytes make 2634. A shorter file
    // would let the comparison below read past its end.
    ASSERT_EQ(file.size(), static_cast<size_t>(xonixHeader + xonixEnd + 1 + 2));
    EXPECT_TRUE(std::equal(ram->getBuffer(), ram->getBuffer() + xonixEnd + 1, file.begin() + xonixHeader));
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(machine->getCpu());
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->getPC(), 0x0000);
}
} // namespace

TEST_F(SpecMachine, XonixNamedOnTheCommandLineChoosesTheMachineAndShowsItsTitle)
{
    if (!machinetest::haveTestData({"spec/Xonix.rks"}))
        GTEST_SKIP() << "Xonix.rks not found";
    start({testData("spec/Xonix.rks").string()});
    // No "-spec" was given, so the machine must have been chosen from the file argument alone.
    EXPECT_EQ(machine->getRequestedName(), "spec");
    expectXonixLoaded(machine, find<Ram>("ram"), readBytes(testData("spec/Xonix.rks")));
    runSeconds(1);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "* * * X O N I X * * *")) << text;
    EXPECT_TRUE(contains(text, drawn("НАЧАТЬ ИГРУ"))) << text;
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMachine, XonixDroppedOnTheWindowLoadsAndRuns)
{
    if (!machinetest::haveTestData({"spec/Xonix.rks"}))
        GTEST_SKIP() << "Xonix.rks not found";
    start({"-spec"});
    runSeconds(2);
    enterMonitor();
    // Here the file reaches a machine that is already running its Monitor. The load must be
    // complete and the PC at 0000 as soon as dropFile returns.
    emulation->dropFile(machine->getWindow(), testData("spec/Xonix.rks").string());
    expectXonixLoaded(machine, find<Ram>("ram"), readBytes(testData("spec/Xonix.rks")));
    runSeconds(1);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "* * * X O N I X * * *")) << text;
    EXPECT_FALSE(contains(text, drawn("МОНИТОР"))) << text;
}

TEST_F(SpecMachine, LoadOnlyFromTheCommandLineLeavesTheBootLoaderWaiting)
{
    if (!machinetest::haveTestData({"spec/Xonix.rks"}))
        GTEST_SKIP() << "Xonix.rks not found";
    start({"-spec", "-l", testData("spec/Xonix.rks").string()});
    std::vector<uint8_t> file = readBytes(testData("spec/Xonix.rks"));
    // The byte for address 0100 lies at file offset 4 + 0x100 = 0x104, behind the address bytes.
    // "-l" has loaded it before any time is run.
    EXPECT_EQ(find<Ram>("ram")->getBuffer()[0x100], file[xonixHeader + 0x100]);
    runSeconds(2);
    EXPECT_TRUE(contains(screenText(), "PROGRAM ?")) << screenText();
}

TEST_F(SpecMachine, MissingRomIsReportedWithWhereItWasLookedFor)
{
    // The ROM has to be gone before start(), which builds the machine that looks for it.
    std::filesystem::remove(dir / "spec" / "spec.rom");
    start({"-spec"});
    runSeconds(0.5);
    std::string log = recordingHost().log();
    EXPECT_TRUE(contains(log, (dir / "spec" / "spec.rom").string())) << log;
    // Nothing is compared here: the test passes if drawing a machine without its ROM returns
    // normally.
    machine->draw();
}
