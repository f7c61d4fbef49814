// The RK-86 monitor's own tape commands on files: "O" saves memory through
// the output hook into an RK file the loader reads back, "I" loads a program
// chosen in the dialog through the input hook, a WAV name chosen instead goes
// to the recorder and the player while the monitor's routines work on the
// signal, and a monitor with other bytes at the hooked routines keeps its own
// tape routines.
#include <fstream>
#include <iterator>
#include <regex>

#include "Rk86Machine.h"
#include "bus/Ram.h"
#include "core/PlatformCore.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/RkFileLoader.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"

using namespace rk86test;

namespace {

// The start, end and checksum that "I" and "O" print, one word a line: the
// last three lines that hold a single 4-digit hex word.
std::string addressLine(const std::vector<std::string>& lines)
{
    static const std::regex word(" *([0-9A-F]{4})");
    std::vector<std::string> words;
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_match(line, match, word))
            words.push_back(match[1].str());
    if (words.size() < 3)
        return std::string();
    return words[words.size() - 3] + " " + words[words.size() - 2] + " " + words.back();
}

std::string hex4(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

constexpr int savedEnd = 0x7FF;

} // namespace

TEST_F(Rk86Machine, SaveCommandWritesAnRkFileThatLoadsBackToTheSameMemory)
{
    start();
    runSeconds(2);
    Ram* ram = find<Ram>("ram");
    ASSERT_NE(ram, nullptr);
    std::vector<uint8_t> saved(savedEnd + 1);
    for (int a = 0; a <= savedEnd; ++a)
        saved[a] = ram->getBuffer()[a] = static_cast<uint8_t>(a * 7 + (a >> 8));

    std::filesystem::path file = dir / "saved.rk";
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("O0,7FF\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_TRUE(contains(recordingHost().calls.back(), " save")) << recordingHost().calls.back();
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen()) << "closed back at the prompt";

    // The file: start, end, the data, the monitor's filler, sync and the
    // checksum it printed.
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4u + saved.size() + 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x00, 0x00, 0x07, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 4, bytes.end() - 5), saved);
    EXPECT_EQ(bytes[bytes.size() - 5], 0x00);
    EXPECT_EQ(bytes[bytes.size() - 4], 0x00);
    EXPECT_EQ(bytes[bytes.size() - 3], 0xE6);
    int checksum = bytes[bytes.size() - 2] << 8 | bytes.back();
    EXPECT_EQ(addressLine(screenLines()), "0000 07FF " + hex4(checksum)) << screenText();

    for (int a = 0; a <= savedEnd; ++a)
        ram->getBuffer()[a] = 0;
    ASSERT_TRUE(find<RkFileLoader>("loader")->loadFile(file.string(), false));
    EXPECT_EQ(std::vector<uint8_t>(ram->getBuffer(), ram->getBuffer() + savedEnd + 1), saved);
}

TEST_F(Rk86Machine, LoadCommandReadsXonixThroughTheDialogAndGRunsIt)
{
    if (!haveTestData({"XONIX.GAM"}))
        GTEST_SKIP() << "XONIX.GAM not found";
    start();
    runSeconds(2);
    recordingHost().fileDialogAnswers.push_back(testData("XONIX.GAM").string());
    type("I\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_TRUE(contains(recordingHost().calls.back(), " open")) << recordingHost().calls.back();

    std::vector<uint8_t> file = readBytes(testData("XONIX.GAM"));
    ASSERT_GT(file.size(), 8u);
    int start = file[1] << 8 | file[2], end = file[3] << 8 | file[4];
    int checksum = file[file.size() - 2] << 8 | file.back();
    std::string text = screenText();
    EXPECT_EQ(addressLine(screenLines()), hex4(start) + " " + hex4(end) + " " + hex4(checksum)) << text;
    EXPECT_FALSE(contains(text, "?")) << "the monitor found the checksum right\n" << text;
    const uint8_t* memory = find<Ram>("ram")->getBuffer();
    EXPECT_TRUE(std::equal(memory + start, memory + end + 1, file.begin() + 5));
    EXPECT_FALSE(find<TapeRedirector>("tapeIn")->isOpen());

    type("G\r");
    runSeconds(2);
    EXPECT_TRUE(contains(screenText(), "НАЧАЛО ИГРЫ")) << screenText();
}

TEST_F(Rk86Machine, AnotherMonitorKeepsItsOwnTapeRoutines)
{
    // One byte changed at the head of each hooked routine.
    std::vector<uint8_t> rom = readBytes(dir / "rk86" / "mon32.bin");
    ASSERT_EQ(rom.size(), 0x800u);
    rom[0xFB98 - 0xF800] ^= 0x10; // PUSH H becomes PUSH PSW
    rom[0xFC46 - 0xF800] ^= 0x10;
    std::ofstream(dir / "rk86" / "mon32.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
    start();
    runSeconds(2);
    recordingHost().fileDialogAnswers.push_back((dir / "never.rk").string());

    // The output routine drives the tape bit itself.
    type("O0,FF\r");
    PlatformCore* core = machine->getCore();
    bool high = false, low = false;
    for (int i = 0; i < 200; ++i) {
        runSeconds(0.001);
        (core->getTapeOut() ? high : low) = true;
    }
    EXPECT_TRUE(high && low);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "never.rk"));

    // The input routine waits for the tape signal in the ROM.
    machine->reset();
    runSeconds(2);
    type("I\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 0);
    uint16_t pc = dynamic_cast<Cpu8080Compatible*>(machine->getCpu())->getPC();
    EXPECT_GE(pc, 0xF800) << std::hex << pc;
}

TEST_F(Rk86Machine, SoundFileChosenInTheDialogsIsRecordedAndPlayedThroughTheMonitorsOwnRoutines)
{
    constexpr int blockStart = 0x1000, blockEnd = 0x10FF;
    // Runs until the prompt follows the command's line, at most 30 emulated seconds.
    auto runUntilPrompt = [this](const std::string& command) {
        for (int step = 0; step < 120; ++step) {
            runSeconds(0.25);
            bool after = false;
            for (const std::string& line : screenLines()) {
                if (after && contains(line, "-->"))
                    return;
                after = after || contains(line, command);
            }
        }
    };
    start();
    runSeconds(2);
    uint8_t* memory = find<Ram>("ram")->getBuffer();
    machinetest::fillPattern(memory, blockStart, blockEnd);

    // "O" with a WAV name: the recorder takes the tape output of the monitor's
    // own routine, and the prompt finishes the file.
    std::filesystem::path tape = dir / "block.wav";
    recordingHost().fileDialogAnswers.push_back(tape.string());
    type("O1000,10FF\r");
    runUntilPrompt("-->O1000,10FF");
    std::string saved = addressLine(screenLines());
    ASSERT_FALSE(saved.empty()) << screenText();
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    std::vector<uint8_t> wav = readBytes(tape);
    ASSERT_GT(wav.size(), 44u + 44100u) << "more than a second of tape";
    EXPECT_EQ(wav[40] | wav[41] << 8 | wav[42] << 16 | wav[43] << 24, static_cast<int>(wav.size() - 44))
        << "the header finished";

    // "I" with that name after a reset: the player plays it, the hooks stand
    // aside, and the monitor reads the block back with the same checksum.
    machine->reset();
    runSeconds(2);
    for (int a = blockStart; a <= blockEnd; ++a)
        memory[a] = 0;
    recordingHost().fileDialogAnswers.push_back(tape.string());
    type("I\r");
    EXPECT_TRUE(emulation->getWavReader()->isPlaying());
    runUntilPrompt("-->I");
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    EXPECT_EQ(addressLine(screenLines()), saved) << screenText();
    EXPECT_EQ(machinetest::patternMismatches(memory + blockStart, blockStart, blockEnd), 0);
}
