// The RK-86 running its real monitor from the shipped configuration files:
// the greeting, a command typed through the keyboard layout, the beeper, a
// screenshot, program files loaded by drop and from the command line, and
// what the user is told when a ROM or font is missing.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>

#include "Rk86Machine.h"
#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "core/EmuCommand.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/GeneralSoundSource.h"
#include "machines/rk86/Rk86Renderer.h"
#include "host/ScreenshotFile.h"

using namespace rk86test;

namespace {

// The XONIX.GAM image: sync byte, start and end (big-endian), the data.
constexpr int xonixHeader = 5;
constexpr int xonixStart = 0x0000;
constexpr int xonixEnd = 0x0775;


} // namespace

TEST_F(Rk86Machine, MonitorGreetsAndPromptsWithinTwoSeconds)
{
    start();
    runSeconds(2);
    std::vector<std::string> lines = screenLines();
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "РАДИО-86РК")) << text;
    bool prompt = false;
    for (const std::string& line : lines)
        prompt = prompt || (line.find_first_not_of(' ') != std::string::npos &&
                            line.substr(line.find_first_not_of(' ')) == "-->");
    EXPECT_TRUE(prompt) << text;
    EXPECT_EQ(find<Crt8275>("crt")->getFrame().rows, 30);
    EXPECT_EQ(find<Crt8275>("crt")->getFrame().charsPerRow, 78);
}

TEST_F(Rk86Machine, ClocksAreTheBoardsCrystalDividedExactly)
{
    // The 16 MHz crystal divided by 9 (processor, DMA) and by 12 (character
    // clock), as whole dividers of the shipped master clock.
    start();
    expectCrystalDividers(16000000, {{"cpu", 9}, {"dma", 9}, {"crt", 12}});
}

TEST_F(Rk86Machine, DumpCommandTypedThroughTheLayoutShowsTheRom)
{
    start();
    runSeconds(2);
    type("D F800,F80F\r");
    runSeconds(0.5);

    std::vector<uint8_t> rom = readBytes(dir / "rk86" / "mon32.bin");
    ASSERT_GE(rom.size(), 16u);
    const std::string expected = machinetest::rkDumpLine(0xF800, rom.data());
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "-->D F800,F80F")) << text;
    EXPECT_TRUE(contains(text, expected)) << text << "\nexpected: " << expected;
}

TEST_F(Rk86Machine, BeeperFollowsTheProcessorsInte)
{
    start();
    runSeconds(2);
    auto* bus = find<AddressableDevice>("addrSpace");
    auto* beeper = find<GeneralSoundSource>("beepSoundSource");
    ASSERT_TRUE(bus && beeper);
    // 0000: EI; JMP 0001 — then 0010: DI; JMP 0011. Started with the monitor's G.
    const uint8_t ei = 0xFB, di = 0xF3, jmp = 0xC3;
    const uint8_t program[] = {ei, jmp, 0x01, 0x00};
    const uint8_t quiet[] = {di, jmp, 0x11, 0x00};
    for (int i = 0; i < 4; ++i) {
        bus->writeByte(i, program[i]);
        bus->writeByte(0x10 + i, quiet[i]);
    }
    type("G0\r");
    // The sound mixer samples the beeper as the machine runs; a sample taken
    // between two of its own covers less than one mixer period.
    const uint64_t lessThanASample = emulation->getFrequency() / 48000 / 3; // master ticks
    runSeconds(0.1);
    emulation->runTicks(lessThanASample);
    EXPECT_EQ(beeper->sampleValue(), GeneralSoundSource::fullLevel);

    find<Cpu8080Compatible>("cpu")->setPC(0x10);
    runSeconds(0.1);
    emulation->runTicks(lessThanASample);
    EXPECT_EQ(beeper->sampleValue(), 0);
}

TEST_F(Rk86Machine, ScreenshotCommandSavesTheMonitorsScreen)
{
    start();
    runSeconds(2);
    std::string shot = (dir / "shot.bmp").string();
    recordingHost().fileDialogAnswers.push_back(shot);
    emulation->handleCommand(machine->getWindow(), CMD_SCREENSHOT);
    machine->draw();

    ScreenshotImage image;
    ASSERT_TRUE(loadScreenshot(shot, image));
    // The monitor's greeting is grey text on black: both must be there.
    int lit = 0, dark = 0;
    for (uint32_t pixel : image.pixels) {
        lit += (pixel & 0xFF) >= 0x80;
        dark += pixel == 0;
    }
    EXPECT_GT(lit, 100);
    EXPECT_GT(dark, lit);
}

namespace {
// Memory equals the file's data and the processor stands at its start.
void expectXonixLoaded(Platform* machine, Ram* ram, const std::vector<uint8_t>& file)
{
    ASSERT_EQ(file.size(), static_cast<size_t>(xonixHeader + xonixEnd - xonixStart + 1 + 3));
    ASSERT_EQ(file[0], 0xE6);
    const uint8_t* memory = ram->getBuffer();
    int mismatches = 0;
    for (int a = xonixStart; a <= xonixEnd; ++a)
        mismatches += memory[a] != file[xonixHeader + a - xonixStart];
    EXPECT_EQ(mismatches, 0);
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(machine->getCpu());
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->getPC(), xonixStart);
}
} // namespace

TEST_F(Rk86Machine, XonixDroppedOnTheWindowLoadsAndRuns)
{
    if (!haveTestData({"XONIX.GAM"}))
        GTEST_SKIP() << "XONIX.GAM not found";
    start();
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), testData("XONIX.GAM").string());
    expectXonixLoaded(machine, find<Ram>("ram"), readBytes(testData("XONIX.GAM")));
    runSeconds(2);
    std::string gameScreen = screenText();
    EXPECT_TRUE(contains(gameScreen, "НАЧАЛО ИГРЫ")) << gameScreen;
    EXPECT_FALSE(contains(gameScreen, "РАДИО-86РК")) << gameScreen;
}

TEST_F(Rk86Machine, XonixNamedOnTheCommandLineChoosesTheMachineByExtension)
{
    if (!haveTestData({"XONIX.GAM"}))
        GTEST_SKIP() << "XONIX.GAM not found";
    start({testData("XONIX.GAM").string()});
    expectXonixLoaded(machine, find<Ram>("ram"), readBytes(testData("XONIX.GAM")));
}

TEST_F(Rk86Machine, LoadOnlyFromTheCommandLineLeavesTheMonitorRunning)
{
    if (!haveTestData({"XONIX.GAM"}))
        GTEST_SKIP() << "XONIX.GAM not found";
    start({"-l", testData("XONIX.GAM").string()});
    std::vector<uint8_t> file = readBytes(testData("XONIX.GAM"));
    EXPECT_EQ(find<Ram>("ram")->getBuffer()[0x100], file[xonixHeader + 0x100]);
    runSeconds(2);
    EXPECT_TRUE(contains(screenText(), "РАДИО-86РК")) << screenText();
}

TEST_F(Rk86Machine, MissingRomAndFontAreReportedWithWhereTheyWereLookedFor)
{
    std::filesystem::remove(dir / "rk86" / "mon32.bin");
    std::filesystem::remove(dir / "rk86" / "rk_font.bin");
    start();
    runSeconds(0.5);
    std::string log = recordingHost().log();
    EXPECT_TRUE(contains(log, (dir / "rk86" / "mon32.bin").string())) << log;
    EXPECT_TRUE(contains(log, (dir / "rk86" / "rk_font.bin").string())) << log;
    machine->draw();
}

TEST_F(Rk86Machine, AttributesColourTheCharacterBeforeTheFieldAttribute)
{
    // The board latches gpa and highlight with the next character, so a cell
    // shows the attribute lines of the cell to its right. The monitor runs the
    // 8275 with transparent field attributes: "A <gpa0> B <none> C" shows as
    // "ABC" with B carrying gpa0, so it is A that is drawn green.
    start();
    runSeconds(2);
    auto* renderer = find<Rk86Renderer>("renderer");
    auto* bus = find<AddressableDevice>("addrSpace");
    ASSERT_TRUE(renderer && bus);
    ASSERT_TRUE(renderer->setProperty("colorMode", PropertyValueList{"color1"}));
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList{"no"}));
    constexpr int screen = 0x76D0, columns = 78, row = 10;
    const uint8_t cells[] = {'A', 0x84 /* gpa0 */, 'B', 0x80 /* none */, 'C'};
    for (int i = 0; i < 5; ++i)
        bus->writeByte(screen + row * columns + 20 + i, cells[i]);
    runSeconds(0.1);

    const Crt8275Frame& decoded = find<Crt8275>("crt")->getFrame();
    int columnOfA = -1;
    for (int c = 0; c + 2 < decoded.charsPerRow; ++c)
        if (decoded.symbols[row][c].chr == 'A' && decoded.symbols[row][c + 1].chr == 'B')
            columnOfA = c;
    ASSERT_GE(columnOfA, 0) << screenText();
    EXPECT_TRUE(decoded.symbols[row][columnOfA + 1].gpa0);

    CrtFrame frame = renderer->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    auto coloursOf = [&](int column) { return machinetest::rkCellColours(frame, row, column, decoded.linesPerRow); };
    EXPECT_EQ(coloursOf(columnOfA), std::set<uint32_t>{0x00FF00});     // A, from B's gpa0
    EXPECT_EQ(coloursOf(columnOfA + 1), std::set<uint32_t>{0xC0C0C0}); // B, from C
    EXPECT_EQ(coloursOf(columnOfA + 2), std::set<uint32_t>{0xC0C0C0}); // C
}

TEST_F(Rk86Machine, ColourModeRepaintsTheUnchangedScreen)
{
    // The monitor's screen stands still; a new colour mode must still reach
    // both pictures handed to the window. Plain text is grey in "mono" and
    // white in "color2".
    start();
    runSeconds(2);
    auto* renderer = find<Rk86Renderer>("renderer");
    ASSERT_TRUE(renderer);
    auto coloursOf = [](const uint32_t* pixels, int width, int height) {
        std::set<uint32_t> colours(pixels, pixels + width * height);
        colours.erase(0);
        return colours;
    };
    const struct {
        const char* mode;
        uint32_t text;
    } modes[] = {{"mono", 0xC0C0C0}, {"color2", 0xFFFFFF}, {"mono", 0xC0C0C0}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        ASSERT_TRUE(renderer->setProperty("colorMode", PropertyValueList{mode.mode}));
        runSeconds(0.1);
        CrtFrame frame = renderer->getFrame();
        ASSERT_NE(frame.pixels, nullptr);
        ASSERT_NE(frame.prevPixels, nullptr);
        EXPECT_EQ(coloursOf(frame.pixels, frame.width, frame.height), std::set<uint32_t>{mode.text});
        EXPECT_EQ(coloursOf(frame.prevPixels, frame.prevWidth, frame.prevHeight), std::set<uint32_t>{mode.text});
    }
}

TEST_F(Rk86Machine, RefusedDroppedFileIsReportedAndTheMonitorRunsOn)
{
    start();
    runSeconds(2);
    std::ofstream(dir / "bad.rk", std::ios::binary) << std::string("\xE6\xE6\xE6\x00\x10\x00\x20\x00\x00", 9);
    recordingHost().clear();
    emulation->dropFile(machine->getWindow(), (dir / "bad.rk").string());
    EXPECT_EQ(recordingHost().log(), "Error loading file: " + (dir / "bad.rk").string() + "\n");
    runSeconds(0.5);
    EXPECT_TRUE(contains(screenText(), "РАДИО-86РК")) << screenText();
}
