// The Apogey BK-01 running its real monitor from the shipped configuration:
// the clocks, a command typed through the keyboard layout, the bell through
// the timer, INTE's font bank, the colours of the attribute lines, program
// files loaded by drop and from the command line, and what the user is told
// when a file is missing.
#include <set>

#include "ApogeyMachine.h"
#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"
#include "host/PalAudio.h"
#include "host/SoundRing.h"
#include "machines/apogey/ApogeyRenderer.h"
#include "support/QueuedSamples.h"

using namespace apogeytest;
using namespace machinetest;

namespace {

// The monitor's screen buffer: 78 characters a row, from E1D0.
constexpr int screenBuffer = 0xE1D0;
constexpr int screenColumns = 78;

// A program that clears the screen and prints its greeting through the
// monitor's string routine, then waits.
constexpr int greeterStart = 0x2000;
const std::vector<uint8_t> greeter = {
    0x21, 0x09, 0x20, // LXI H, 2009
    0xCD, 0x18, 0xF8, // CALL F818 (print the string at HL)
    0xC3, 0x06, 0x20, // JMP 2006
    0x1F, 'H', 'E', 'L', 'L', 'O', ' ', 'A', 'P', 'O', 'G', 'E', 'Y', 0x00};

// An RK tape file of the data at start: start and end high byte first, the
// data, the filler, E6 and the monitor's checksum.
std::vector<uint8_t> rkTapeFile(int start, const std::vector<uint8_t>& data)
{
    const int end = start + static_cast<int>(data.size()) - 1;
    std::vector<uint8_t> file = {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start),
                                 static_cast<uint8_t>(end >> 8), static_cast<uint8_t>(end)};
    file.insert(file.end(), data.begin(), data.end());
    // The sum of F82A: every byte added into a 16-bit word, each but the last
    // also into its high byte.
    unsigned sum = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        sum += data[i];
        if (i + 1 < data.size())
            sum += static_cast<unsigned>(data[i]) << 8;
    }
    const uint8_t trailer[] = {0x00, 0x00, 0xE6, static_cast<uint8_t>(sum >> 8), static_cast<uint8_t>(sum)};
    file.insert(file.end(), std::begin(trailer), std::end(trailer));
    return file;
}

} // namespace

TEST_F(ApogeyMachine, ClocksAreTheBoardsCrystalDividedExactly)
{
    // The 16 MHz crystal divided by 9 (processor, DMA, timer) and by 12
    // (character clock), as whole dividers of the shipped master clock.
    startApogey();
    expectCrystalDividers(16000000, {{"cpu", 9}, {"dma", 9}, {"pit", 9}, {"crt", 12}});
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(ApogeyMachine, DumpCommandTypedThroughTheLayoutShowsTheRom)
{
    startApogey();
    runSeconds(2);
    type("D F000,F00F\r");
    runSeconds(0.5);

    std::vector<uint8_t> rom = readBytes(dir / "apogey" / "apogee.rom");
    ASSERT_GE(rom.size(), 16u);
    const std::string expected = rkDumpLine(0xF000, rom.data());
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "==>D F000,F00F")) << text;
    EXPECT_TRUE(contains(text, expected)) << text << "\nexpected: " << expected;
}

TEST_F(ApogeyMachine, EveryPromptRingsTheBellOnTimerCounterZero)
{
    // The prompt ends in the bell: counter 0 divides the 1777777 Hz clock by
    // 0x0808 for about 35 ms, an 865 Hz square wave of 27.75 samples a half.
    startApogey();
    runSeconds(2);
    EmuWindow* window = machine->getWindow();
    emulation->processKey(window, HK_RETURN, true, 0);
    runSeconds(0.06); // the key's own click is over
    palSoundRing().start();
    runSeconds(0.09);
    emulation->processKey(window, HK_RETURN, false, 0);

    const std::vector<int16_t> samples = queuedSamples();
    ASSERT_FALSE(samples.empty());
    const int16_t top = *std::max_element(samples.begin(), samples.end());
    ASSERT_GT(top, 0) << "no sound";
    // The lengths of the runs of high and low samples of the tone.
    std::vector<int> halves;
    int run = 0;
    bool high = false;
    for (int16_t sample : samples) {
        const bool h = sample > top / 2;
        if (h != high) {
            halves.push_back(run);
            run = 0;
            high = h;
        }
        ++run;
    }
    int toneHalves = 0;
    for (int half : halves)
        toneHalves += half == 27 || half == 28;
    // The bell's loop is 35 ms of the processor's own time and longer as the
    // screen's DMA takes its share: some 60 to 90 halves.
    EXPECT_GE(toneHalves, 60);
    EXPECT_LE(toneHalves, 100);
}

TEST_F(ApogeyMachine, InteDrawsEveryGlyphFromTheSecondSet)
{
    startApogey();
    runSeconds(2);
    auto* bus = find<AddressableDevice>("addrSpace");
    auto* renderer = find<ApogeyRenderer>("renderer");
    ASSERT_TRUE(bus && renderer);
    // 0000: EI; JMP 0001.
    const uint8_t program[] = {0xFB, 0xC3, 0x01, 0x00};
    for (int i = 0; i < 4; ++i)
        bus->writeByte(i, program[i]);
    std::vector<uint8_t> font = readBytes(dir / "apogey" / "apogee.fnt");
    ASSERT_EQ(font.size(), 2048u);
    GlyphSet firstSet = rkGlyphs("apogey/apogee.fnt", 10);
    GlyphSet secondSet = firstSet;
    secondSet.bytes.assign(font.begin() + 1024, font.end());
    const std::vector<std::string> screen = {"АПОГЕЙ БК-01", "==>G0"};

    type("G0\r");
    runSeconds(0.1);
    EXPECT_TRUE(renderer->getFontBank());
    std::vector<std::string> lines = readFrameText(renderer->getFrame(), secondSet);
    auto shows = [](const std::vector<std::string>& lines, const std::string& text, const GlyphSet& glyphs) {
        const std::string drawn = asDrawn(text, glyphs);
        for (const std::string& line : lines)
            if (line.find(drawn) != std::string::npos)
                return true;
        return false;
    };
    for (const std::string& text : screen)
        EXPECT_TRUE(shows(lines, text, secondSet)) << text;
    EXPECT_FALSE(shows(readFrameText(renderer->getFrame(), firstSet), "==>G0", firstSet));

    // 0010: DI; JMP 0011: the first set again.
    find<Cpu8080Compatible>("cpu")->setPC(0x10);
    bus->writeByte(0x10, 0xF3);
    bus->writeByte(0x11, 0xC3);
    bus->writeByte(0x12, 0x11);
    bus->writeByte(0x13, 0x00);
    runSeconds(0.1);
    EXPECT_FALSE(renderer->getFontBank());
    EXPECT_TRUE(shows(readFrameText(renderer->getFrame(), firstSet), "==>G0", firstSet));
}

TEST_F(ApogeyMachine, AttributeLinesColourTheTextByEachMode)
{
    // The monitor runs the 8275 with field attributes that take a cell of
    // their own. In "color" each line switches a gun off from its own cell
    // on; in "mono" text is grey and highlight white, taken from the next
    // cell, so the character before the attribute is drawn with it.
    startApogey();
    runSeconds(2);
    auto* renderer = find<ApogeyRenderer>("renderer");
    auto* bus = find<AddressableDevice>("addrSpace");
    ASSERT_TRUE(renderer && bus);
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList{"no"}));
    constexpr int row = 10, column = 20;
    // "A <gpa0> B <gpa1> C <highlight> D <none> E"
    const uint8_t cells[] = {'A', 0x84, 'B', 0x88, 'C', 0x81, 'D', 0x80, 'E'};
    for (size_t i = 0; i < sizeof cells; ++i)
        bus->writeByte(screenBuffer + row * screenColumns + column + static_cast<int>(i), cells[i]);

    const struct {
        const char* mode;
        uint32_t a, b, c, d, e;
    } modes[] = {
        {"color", 0xFFFFFF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
        {"mono", 0xC0C0C0, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.mode);
        ASSERT_TRUE(renderer->setProperty("colorMode", PropertyValueList{mode.mode}));
        runSeconds(0.1);
        const Crt8275Frame& decoded = find<Crt8275>("crt")->getFrame();
        ASSERT_EQ(decoded.symbols[row][column].chr, 'A') << screenText();
        CrtFrame frame = renderer->getFrame();
        ASSERT_NE(frame.pixels, nullptr);
        const uint32_t expected[] = {mode.a, mode.b, mode.c, mode.d, mode.e};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(rkCellColours(frame, row, column + 2 * i, decoded.linesPerRow), std::set<uint32_t>{expected[i]})
                << static_cast<char>('A' + i);
    }
}

TEST_F(ApogeyMachine, GreetingIsInReverseVideo)
{
    startApogey();
    runSeconds(2);
    auto* renderer = find<ApogeyRenderer>("renderer");
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList{"no"}));
    runSeconds(0.1);
    const Crt8275Frame& decoded = find<Crt8275>("crt")->getFrame();
    ASSERT_EQ(rkCharText(decoded.symbols[3][9].chr), "А") << screenText();
    CrtFrame frame = renderer->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    // A reversed space is lit all over; the prompt below it is plain.
    std::set<uint32_t> space;
    for (int y = 3 * decoded.linesPerRow; y < 4 * decoded.linesPerRow; ++y)
        for (int x = 15 * 6; x < 16 * 6; ++x)
            space.insert(frame.pixels[y * frame.width + x]);
    EXPECT_EQ(rkCharText(decoded.symbols[3][15].chr), " ");
    EXPECT_EQ(space, std::set<uint32_t>{0xFFFFFF});
    EXPECT_EQ(rkCellColours(frame, 4, 8, decoded.linesPerRow), std::set<uint32_t>{0xFFFFFF});
}

TEST_F(ApogeyMachine, ProgramFileDroppedOnTheWindowLoadsAndRuns)
{
    const std::filesystem::path file = dir / "hello.rka";
    writeBytes(file, rkTapeFile(greeterStart, greeter));
    startApogey();
    runSeconds(2);
    emulation->dropFile(machine->getWindow(), file.string());
    const uint8_t* memory = find<Ram>("ram")->getBuffer();
    EXPECT_TRUE(std::equal(greeter.begin(), greeter.end(), memory + greeterStart));
    EXPECT_EQ(find<Cpu8080Compatible>("cpu")->getPC(), greeterStart);
    runSeconds(0.5);
    const std::string text = screenText();
    EXPECT_TRUE(contains(text, "HELLO APOGEY")) << text;
    EXPECT_FALSE(contains(text, "АПОГЕЙ")) << text;
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(ApogeyMachine, ProgramFileNamedOnTheCommandLineChoosesTheMachineByExtension)
{
    const std::filesystem::path file = dir / "hello.rka";
    writeBytes(file, rkTapeFile(greeterStart, greeter));
    start({file.string()});
    EXPECT_EQ(machine->getName(), "apogey");
    runSeconds(0.5);
    EXPECT_TRUE(contains(screenText(), "HELLO APOGEY")) << screenText();
}

TEST_F(ApogeyMachine, MissingFilesAreReportedWithWhereTheyWereLookedFor)
{
    for (const char* name : {"apogee.rom", "apogee.fnt", "apogee_extrom_romdisk.bin"})
        std::filesystem::remove(dir / "apogey" / name);
    startApogey();
    runSeconds(0.5);
    const std::string log = recordingHost().log();
    for (const char* name : {"apogee.rom", "apogee.fnt", "apogee_extrom_romdisk.bin"})
        EXPECT_TRUE(contains(log, (dir / "apogey" / name).string())) << name << "\n" << log;
    machine->draw();
}

TEST_F(ApogeyMachine, FontTooShortForTheSecondSetDrawsWhatIsMissingBlank)
{
    // The second set holds glyphs up to 0x3D only: "=" is drawn from it, ">"
    // has nothing to be drawn from and stays blank.
    std::vector<uint8_t> font = readBytes(dir / "apogey" / "apogee.fnt");
    ASSERT_EQ(font.size(), 2048u);
    font.resize(1024 + 0x3E * 8);
    writeBytes(dir / "apogey" / "apogee.fnt", font);
    startApogey();
    runSeconds(2);
    auto* bus = find<AddressableDevice>("addrSpace");
    auto* renderer = find<ApogeyRenderer>("renderer");
    ASSERT_TRUE(bus && renderer);
    ASSERT_TRUE(renderer->setProperty("visibleArea", PropertyValueList{"no"}));
    const uint8_t program[] = {0xFB, 0xC3, 0x01, 0x00}; // EI; JMP 0001
    for (int i = 0; i < 4; ++i)
        bus->writeByte(i, program[i]);
    type("G0\r");
    runSeconds(0.1);
    ASSERT_TRUE(renderer->getFontBank());
    const Crt8275Frame& decoded = find<Crt8275>("crt")->getFrame();
    CrtFrame frame = renderer->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    int promptRow = -1;
    for (int r = 0; r < decoded.rows; ++r)
        if (decoded.symbols[r][8].chr == '=' && decoded.symbols[r][10].chr == '>' && decoded.symbols[r][11].chr == 'G')
            promptRow = r;
    ASSERT_GE(promptRow, 0) << screenText();
    EXPECT_EQ(rkCellColours(frame, promptRow, 8, decoded.linesPerRow), std::set<uint32_t>{0xFFFFFF});
    EXPECT_EQ(rkCellColours(frame, promptRow, 10, decoded.linesPerRow), std::set<uint32_t>{});
}
