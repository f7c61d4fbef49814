// The UT-88 running monitor F from the shipped configuration: a command typed
// through the keyboard layout, the monitor's tape commands on files through
// the hooks, tetris.rku from the command line and by dropping, the RAM disk
// as the configuration wires it, and what the user is told when a ROM or font
// is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "Ut88Machine.h"
#include "core/EmuCommand.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/CrtRenderer.h"
#include "devices/TapeRedirector.h"
#include "machines/FrameText.h"
#include "machines/rkfamily/RkScreen.h"
#include "support/RecordingHost.h"

using namespace ut88test;

namespace {

// tetris.rku: start and end (high byte first), the data, the trailer.
constexpr int tetrisStart = 0x3000;
constexpr int tetrisEnd = 0x365F;

// The game's first screen asks for the level at the top left; lines as drawn.
bool asksForTheLevel(const std::vector<std::string>& lines, const machinetest::GlyphSet& glyphs)
{
    const std::string question = machinetest::asDrawn("ВАШ УРОВЕНЬ(0-7) ?", glyphs);
    for (const std::string& line : lines)
        if (line.rfind(question, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST_F(Ut88Machine, DumpCommandTypedThroughTheLayoutShowsTheRom)
{
    boot();
    type("D F800,F80F\r");
    runSeconds(0.5);
    std::vector<uint8_t> rom = machinetest::readBytes(dir / "ut88" / "ut88.rom");
    ASSERT_GE(rom.size(), 16u);
    std::string expected = "F800";
    for (int i = 0; i < 16; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", rom[i]);
        expected += hex;
    }
    std::string text = screenText();
    EXPECT_TRUE(machinetest::contains(text, "=>D F800,F80F")) << text;
    EXPECT_TRUE(machinetest::contains(text, expected)) << text << "\nexpected: " << expected;
}

TEST_F(Ut88Machine, SaveAndLoadCommandsGoThroughFiles)
{
    boot();
    uint8_t* ram = find<Ram>("ram")->getBuffer();
    for (int a = 0x1000; a <= 0x10FF; ++a)
        ram[a] = static_cast<uint8_t>(a * 5 + 1);
    const std::vector<uint8_t> block(ram + 0x1000, ram + 0x1100);
    const std::string file = (dir / "block.rku").string();

    recordingHost().fileDialogAnswers.push_back(file);
    type("O1000,10FF\r");
    runSeconds(1);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen()) << "closed back at the prompt";

    // Start and end, the data, the monitor's filler, sync and checksum: the
    // plain sum of the data bytes.
    std::vector<uint8_t> bytes = machinetest::readBytes(file);
    ASSERT_EQ(bytes.size(), 4 + block.size() + 5) << screenText();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF}));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 4));
    int sum = 0;
    for (uint8_t b : block)
        sum += b;
    const size_t tail = 4 + block.size();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(tail), bytes.end()),
              (std::vector<uint8_t>{0x00, 0x00, 0xE6, static_cast<uint8_t>(sum >> 8 & 0xFF),
                                    static_cast<uint8_t>(sum & 0xFF)}));

    std::fill(ram + 0x1000, ram + 0x1100, 0);
    recordingHost().fileDialogAnswers.push_back(file);
    type("I\r");
    runSeconds(1);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), ram + 0x1000)) << screenText();
    EXPECT_FALSE(find<TapeRedirector>("tapeIn")->isOpen());
    EXPECT_FALSE(machinetest::contains(screenText(), "?")) << screenText();
}

TEST_F(Ut88Machine, TetrisDroppedOnTheWindowShowsItsFirstScreen)
{
    if (!machinetest::haveTestData({"ut88/tetris.rku"}))
        GTEST_SKIP() << "tetris.rku not found";
    boot();
    emulation->dropFile(machine->getWindow(), machinetest::testDataFile("ut88/tetris.rku").string());
    std::vector<uint8_t> file = machinetest::readBytes(machinetest::testDataFile("ut88/tetris.rku"));
    ASSERT_GE(file.size(), 4u + tetrisEnd - tetrisStart + 1);
    const uint8_t* ram = find<Ram>("ram")->getBuffer();
    EXPECT_TRUE(std::equal(ram + tetrisStart, ram + tetrisEnd + 1, file.begin() + 4));

    runSeconds(2);
    machine->draw();
    const machinetest::GlyphSet glyphs = machinetest::rkGlyphs("ut88/ut88_font_from_repo.bin", 10);
    std::vector<std::string> lines = machinetest::readFrameText(machine->getRenderer()->getFrame(), glyphs);
    EXPECT_TRUE(asksForTheLevel(lines, glyphs)) << screenText();
    EXPECT_FALSE(machinetest::contains(screenText(), "*ЮТ/88*")) << screenText();
}

TEST_F(Ut88Machine, TetrisNamedOnTheCommandLineChoosesTheMachineByExtension)
{
    if (!machinetest::haveTestData({"ut88/tetris.rku"}))
        GTEST_SKIP() << "tetris.rku not found";
    start({machinetest::testDataFile("ut88/tetris.rku").string()});
    EXPECT_EQ(machine->getName(), "ut88");
    runSeconds(2);
    const machinetest::GlyphSet glyphs = machinetest::rkGlyphs("ut88/ut88_font_from_repo.bin", 10);
    std::vector<std::string> lines;
    for (const std::string& line : screenLines())
        lines.push_back(machinetest::asDrawn(line, glyphs));
    EXPECT_TRUE(asksForTheLevel(lines, glyphs)) << screenText();
}

TEST_F(Ut88Machine, TheRamDiskKeepsWhatTheStackPutThere)
{
    boot();
    // 0000: select the first bank, push a word into it, switch the disk off,
    // push another at the same place, then loop.
    const uint8_t program[] = {
        0x31, 0x00, 0x80, // LXI SP,8000
        0x3E, 0xFE,       // MVI A,FE
        0xD3, 0x40,       // OUT 40
        0x21, 0x34, 0x12, // LXI H,1234
        0xE5,             // PUSH H
        0x3E, 0xFF,       // MVI A,FF
        0xD3, 0x40,       // OUT 40
        0x21, 0x78, 0x56, // LXI H,5678
        0xE5,             // PUSH H
        0xC3, 0x13, 0x00, // JMP 0013
    };
    uint8_t* ram = find<Ram>("ram")->getBuffer();
    std::copy(std::begin(program), std::end(program), ram);
    find<Cpu8080Compatible>("cpu")->setPC(0);
    runSeconds(0.1);
    const uint8_t* bank = find<Ram>("bank0")->getBuffer();
    EXPECT_EQ(bank[0x7FFE], 0x34);
    EXPECT_EQ(bank[0x7FFF], 0x12);
    EXPECT_EQ(ram[0x7FFC], 0x78) << "the second push went to the ordinary memory";
    EXPECT_EQ(ram[0x7FFE], 0x00);
}

TEST_F(Ut88Machine, TheRamDiskCommandsLoadAndSaveTheThreeBanks)
{
    boot();
    // The image: four pages of 64 KiB; the fourth, a bank the port does not
    // reach, is not loaded and saves as zeros.
    std::vector<uint8_t> image(4 * 0x10000);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i / 0x10000 + 1 + i * 3);
    const std::string loaded = (dir / "disk.bin").string();
    machinetest::writeBytes(loaded, image);
    recordingHost().fileDialogAnswers.push_back(loaded);
    emulation->handleCommand(machine->getWindow(), CMD_LOAD_RAM_DISK);
    const char* const banks[] = {"bank0", "bank1", "bank2"};
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE(std::equal(image.begin() + b * 0x10000, image.begin() + (b + 1) * 0x10000,
                               find<Ram>(banks[b])->getBuffer()))
            << banks[b];

    const std::string saved = (dir / "saved.bin").string();
    recordingHost().fileDialogAnswers.push_back(saved);
    machine->handleCommand(CMD_SAVE_RAM_DISK);
    std::vector<uint8_t> bytes = machinetest::readBytes(saved);
    ASSERT_EQ(bytes.size(), image.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 3 * 0x10000, image.begin()));
    EXPECT_EQ(std::count(bytes.begin() + 3 * 0x10000, bytes.end(), 0), 0x10000);
}

TEST_F(Ut88Machine, MissingRomAndFontAreReportedWithWhereTheyWereLookedFor)
{
    std::filesystem::remove(dir / "ut88" / "ut88.rom");
    std::filesystem::remove(dir / "ut88" / "font.bin");
    boot();
    std::string log = recordingHost().log();
    EXPECT_TRUE(machinetest::contains(log, (dir / "ut88" / "ut88.rom").string())) << log;
    EXPECT_TRUE(machinetest::contains(log, (dir / "ut88" / "font.bin").string())) << log;
    machine->draw();
}
