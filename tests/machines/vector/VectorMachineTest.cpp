// The Vector-06C as the program runs it, from the shipped configuration with
// the real boot ROM: its boot picture, its BASIC typed at through the
// keyboard layout, program files from the command line and by dropping, and
// a floppy sector read through the 1793's ports. Both configurations run on
// whole dividers of the master clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VectorMachine.h"
#include "core/EmuConfig.h"
#include "host/HostKey.h"

using namespace vectortest;

namespace {

constexpr uint32_t darkBlue = 0x0000AA; // palette byte 80
constexpr uint32_t yellow = 0xB6B600;   // palette byte 2D
constexpr uint32_t black = 0x000000;

std::vector<uint8_t> readBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame's row showing plane row r under the boot ROM's scroll (FF).
int frameRowOf(int planeRow)
{
    return 255 - planeRow;
}

bool rowIs(const CrtFrame& frame, int y, uint32_t color)
{
    for (int x = 0; x < frame.width; ++x)
        if (frame.pixels[y * frame.width + x] != color)
            return false;
    return true;
}

// The rows of the frame holding anything but the background, in runs.
std::vector<std::pair<int, int>> textLines(const CrtFrame& frame, uint32_t background)
{
    std::vector<std::pair<int, int>> lines;
    for (int y = 0; y < frame.height; ++y) {
        if (rowIs(frame, y, background))
            continue;
        if (!lines.empty() && lines.back().second == y - 1)
            lines.back().second = y;
        else
            lines.push_back({y, y});
    }
    return lines;
}

// BASIC's character cells: 6 pixels of the 256 mode (12 of the frame) from
// pixel 2, 7 lines.
std::vector<uint32_t> cell(const CrtFrame& frame, int top, int column)
{
    std::vector<uint32_t> pixels;
    for (int y = top; y < top + 7; ++y)
        for (int x = (2 + 6 * column) * 2; x < (8 + 6 * column) * 2; ++x)
            pixels.push_back(frame.pixels[y * frame.width + x]);
    return pixels;
}

} // namespace

struct BootRom {
    const char* name;
    const char* testData;
};

class VectorBootPicture : public testing::TestWithParam<BootRom> {
protected:
    void TearDown() override { shipped.tearDown(); }
    machinetest::ShippedMachine shipped;
};

TEST_P(VectorBootPicture, ShowsTheTitleTheLoadMapAndTheDiskOnDarkBlue)
{
    // Both boot ROMs draw the same screen; the title is the 32 KiB ROM's
    // bitmap at 064D: 7 byte columns of 8 rows, drawn in plane C000 at
    // columns 4-10, rows E9 to F0.
    const std::vector<machinetest::FirmwareFile> firmware = {{GetParam().testData, "vector/unboot32k.rt"}};
    if (!machinetest::haveFirmware(firmware) || !machinetest::haveTestData({"vector/unboot32k.rt"}))
        GTEST_SKIP() << "Vector boot ROMs not found in " << KADMI_TESTDATA_DIR;
    ASSERT_NO_FATAL_FAILURE(shipped.prepare("vector", firmware));
    ASSERT_NO_FATAL_FAILURE(shipped.start({"-vector"}));
    shipped.runSeconds(3);
    CrtFrame frame = shipped.machine->getRenderer()->getFrame();
    ASSERT_NE(frame.pixels, nullptr);
    ASSERT_EQ(frame.width, 512);
    ASSERT_EQ(frame.height, 256);
    if (std::string(GetParam().name) == "Universal32K") {
        EXPECT_EQ(recordingHost().log(), "");
    }

    const std::vector<uint8_t> title = readBytes(machinetest::testDataFile("vector/unboot32k.rt"));
    ASSERT_GE(title.size(), 0x064Du + 7 * 8);
    int titleErrors = 0;
    for (int column = 0; column < 7; ++column)
        for (int row = 0; row < 8; ++row)
            for (int bit = 0; bit < 8; ++bit) {
                const bool lit = (title[0x064D + column * 8 + row] >> (7 - bit)) & 1;
                const int x = ((4 + column) * 8 + bit) * 2;
                const int y = frameRowOf(0xE9 + row);
                for (int half = 0; half < 2; ++half)
                    titleErrors += frame.pixels[y * 512 + x + half] != (lit ? yellow : darkBlue);
            }
    EXPECT_EQ(titleErrors, 0);

    // Eight bands of the load map: a solid line at plane row 17 + 24 b, and
    // above it, at rows 20 and 21, a solid line ticked at every byte's edges.
    for (int band = 0; band < 8; ++band) {
        EXPECT_TRUE(rowIs(frame, frameRowOf(0x17 + 24 * band), yellow)) << band;
        EXPECT_TRUE(rowIs(frame, frameRowOf(0x20 + 24 * band), yellow)) << band;
        const int ticks = frameRowOf(0x21 + 24 * band);
        for (int x = 0; x < 512; ++x) {
            const int bit = (x / 2) % 8;
            EXPECT_EQ(frame.pixels[ticks * 512 + x], bit == 0 || bit == 7 ? yellow : darkBlue) << band << " " << x;
        }
        // No step of the map is marked: nothing was loaded.
        EXPECT_TRUE(rowIs(frame, frameRowOf(0x18 + 24 * band), darkBlue)) << band;
    }
    // The disk icon at the upper right reaches the picture's first row.
    bool iconAtTop = false;
    for (int x = 384; x < 512; ++x)
        iconAtTop = iconAtTop || frame.pixels[frameRowOf(0xF7) * 512 + x] == yellow;
    EXPECT_TRUE(iconAtTop);
    EXPECT_EQ(frame.pixels[0], darkBlue);
    EXPECT_EQ(frame.pixels[255 * 512 + 511], darkBlue);
}

INSTANTIATE_TEST_SUITE_P(BootRoms, VectorBootPicture,
                         testing::Values(BootRom{"Universal32K", "vector/unboot32k.rt"},
                                         BootRom{"Short2K", "vector/boots_2k.bin"}),
                         [](const testing::TestParamInfo<BootRom>& info) { return std::string(info.param.name); });

TEST_F(VectorMachine, BothConfigurationsRunOnWholeDividers)
{
    for (const char* option : {"-vector", "-vectorz80"}) {
        ASSERT_NO_FATAL_FAILURE(start({option}));
        const int64_t master = emulation->getFrequency();
        EXPECT_EQ(master % VectorRenderer::pixelFrequency, 0);
        EXPECT_EQ(cpu()->getClockDivider() * 3000000, master) << option;
        EXPECT_EQ(cpu()->getType(), std::string(option) == "-vector" ? 0 : 1);
        EXPECT_EQ(find<EmuObject>("pit")->getClockDivider() * 1500000, master) << option;
        EXPECT_EQ(emulation->getConfig()->findPlatform(machine->getName())->configFile,
                  std::string("vector/") + (option + 1) + ".conf");
        emulation.reset();
    }
}

TEST_F(VectorMachine, TypedBasicCommandAnswersOnTheScreen)
{
    // F3 held through a restart has the boot ROM copy its BASIC to 0100;
    // F12 starts it from RAM.
    start({"-vector"});
    runSeconds(0.5);
    EmuWindow* window = machine->getWindow();
    emulation->processKey(window, HK_F3, true, 0);
    emulation->processKey(window, HK_F11, true, 0);
    emulation->processKey(window, HK_F11, false, 0);
    runSeconds(3);
    emulation->processKey(window, HK_F3, false, 0);
    emulation->processKey(window, HK_F12, true, 0);
    emulation->processKey(window, HK_F12, false, 0);
    runSeconds(3);
    EXPECT_FALSE(addrSpace()->isRomEnabled());
    EXPECT_FALSE(textLines(frame(), black).empty());

    type("PRINT 24*1+18\r");
    runSeconds(1);
    CrtFrame after = frame();
    std::vector<std::pair<int, int>> lines = textLines(after, black);
    // The greeting, the prompt, the command under it, the answer, a new
    // prompt (and the blinking cursor).
    ASSERT_GE(lines.size(), 5u);
    EXPECT_LT(lines[0].first, 8); // the greeting at the picture's top
    const int command = lines[2].first;
    const int answer = lines[3].first;
    // " 42": the answer's digits are drawn as the command's "4" and "2".
    EXPECT_EQ(cell(after, answer, 1), cell(after, command, 7));
    EXPECT_EQ(cell(after, answer, 2), cell(after, command, 6));
    EXPECT_NE(cell(after, answer, 1), cell(after, answer, 2));
    EXPECT_EQ(cell(after, answer, 3), std::vector<uint32_t>(12 * 7, black));
}

TEST_F(VectorMachine, RomProgramFromTheCommandLineAndDroppedRuns)
{
    // BASIC 2.61 as a program file: it clears the screen to black and puts
    // its prompt at the top, the same either way it was started.
    if (!machinetest::haveTestData({"vector/bas261.rom"}))
        GTEST_SKIP() << "bas261.rom not found";
    const std::string program = machinetest::testDataFile("vector/bas261.rom").string();
    std::vector<uint32_t> firstScreen;
    for (bool dropped : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(start(dropped ? std::vector<std::string>{"-vector"} : std::vector<std::string>{program}));
        if (dropped) {
            runSeconds(1);
            emulation->dropFile(machine->getWindow(), program);
        }
        runSeconds(2);
        EXPECT_FALSE(addrSpace()->isRomEnabled()) << dropped;
        CrtFrame picture = frame();
        std::vector<std::pair<int, int>> lines = textLines(picture, black);
        ASSERT_EQ(lines.size(), 2u) << dropped; // the prompt and the cursor
        EXPECT_LT(lines.front().first, 16) << dropped;
        // The cursor blinks: the prompt's rows are the same either way.
        std::vector<uint32_t> prompt(picture.pixels + lines[0].first * 512, picture.pixels + (lines[0].second + 1) * 512);
        if (dropped) {
            EXPECT_EQ(prompt, firstScreen);
        }
        firstScreen = prompt;
        EXPECT_EQ(recordingHost().log(), "") << dropped;
        emulation.reset();
    }
}

TEST_F(VectorMachine, FloppySectorReadThroughThe1793)
{
    // A disk of 80 tracks, 2 sides, 5 sectors of 1024 bytes; side 1 of
    // track 0, sector 2 holds a pattern.
    std::vector<uint8_t> disk(819200, 0xE5);
    const int sectorOffset = ((0 * 2 + 1) * 5 + 1) * 1024;
    for (int i = 0; i < 1024; ++i)
        disk[sectorOffset + i] = static_cast<uint8_t>(i * 7 + 3);
    const std::string image = writeFile("disk.fdd", disk);
    start({"-vector"});
    runSeconds(0.2);
    ASSERT_TRUE(find<EmuObject>("diskA")->setProperty("fileName", PropertyValueList(image)));
    // 9000: XRA A; OUT 1C (drive 0, side 1: bit 2 clear); XRA A; OUT 1B
    //       (restore); MVI A,02; OUT 19 (sector 2); MVI A,80; OUT 1B (read);
    //       LXI H,4000; LXI B,0400
    // loop: IN 18; MOV M,A; INX H; DCX B; MOV A,B; ORA C; JNZ loop; DI; HLT
    const std::vector<uint8_t> code = {0xAF, 0xD3, 0x1C, 0xAF, 0xD3, 0x1B, 0x3E, 0x02, 0xD3, 0x19, 0x3E, 0x80,
                                       0xD3, 0x1B, 0x21, 0x00, 0x40, 0x01, 0x00, 0x04, 0xDB, 0x18, 0x77, 0x23,
                                       0x0B, 0x78, 0xB1, 0xC2, 0x14, 0x90, 0xF3, 0x76};
    for (size_t i = 0; i < code.size(); ++i)
        ram()[0x9000 + i] = code[i];
    cpu()->setInte(false);
    cpu()->setPC(0x9000);
    runSeconds(0.1);
    int matching = 0;
    for (int i = 0; i < 1024; ++i)
        matching += ram()[0x4000 + i] == disk[sectorOffset + i];
    EXPECT_EQ(matching, 1024);
    EXPECT_EQ(cpu()->getPC(), 0x901F);
}

TEST_F(VectorMachine, DebuggerSeesTheRasterDrawnUpToTheMoment)
{
    // Stopped for the debugger, each host frame shows the raster as far as
    // the beam has come; running, the window gets the frames the raster
    // finished.
    start({"-vector"});
    runSeconds(1);
    const int before = frame().frameNo;
    machine->draw();
    EXPECT_EQ(frame().frameNo, before);
    emulation->setDebugRequest(machine->getCpu());
    machine->draw();
    EXPECT_EQ(frame().frameNo, before + 1);
    emulation->setDebugRequest(nullptr);
    EXPECT_EQ(renderer()->getDebugInfo().rfind("CRT:\nL:", 0), 0u);
}
