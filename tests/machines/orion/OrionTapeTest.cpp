// The Orion monitor's own tape commands: "O" saves memory through the output
// hook into an RK tape file, "I" reads it back through the input hook, and a
// WAV name chosen instead goes to the recorder and the player while the
// monitor's routines work on the tape bits of the keyboard 8255.
#include <regex>
#include <string>
#include <vector>

#include "OrionMachine.h"
#include "bus/Ram.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"

using namespace oriontest;

namespace {

constexpr int blockStart = 0x1000, blockEnd = 0x10FF;

// The start, end and checksum "I" prints on one line.
std::string loadedLine(const std::vector<std::string>& lines)
{
    static const std::regex words("([0-9A-F]{4}) ([0-9A-F]{4}) ([0-9A-F]{4})");
    std::smatch match;
    for (const std::string& line : lines)
        if (std::regex_search(line, match, words))
            return match[0].str();
    return std::string();
}

} // namespace

class OrionTape : public OrionMachine {
protected:
    uint8_t* fillBlock()
    {
        uint8_t* page0 = find<Ram>("ram0")->getBuffer();
        machinetest::fillPattern(page0, blockStart, blockEnd);
        return page0;
    }
    static int wrongBytes(const uint8_t* page0)
    {
        return machinetest::patternMismatches(page0 + blockStart, blockStart, blockEnd);
    }
    // Runs until a second prompt follows the command's line, at most the
    // given emulated seconds.
    void runUntilPrompt(const std::string& command, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            runSeconds(0.25);
            bool after = false;
            for (const std::string& line : screenLines()) {
                if (after && line == " =>")
                    return;
                after = after || contains(line, command);
            }
        }
    }
};

TEST_F(OrionTape, SaveCommandWritesAnRkFileThatTheLoadCommandReadsBack)
{
    start({"-orion"});
    runSeconds(2);
    uint8_t* page0 = fillBlock();
    const std::filesystem::path file = dir / "block.rk";
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("O1000,10FF\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_TRUE(contains(recordingHost().calls.back(), " save")) << recordingHost().calls.back();
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen()) << "closed back at the prompt";

    // Start and end, the data, the monitor's filler, sync and checksum.
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4u + 0x100u + 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF}));
    EXPECT_EQ(machinetest::patternMismatches(bytes.data() + 4, blockStart, blockEnd), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 5, bytes.end() - 2), (std::vector<uint8_t>{0x00, 0x00, 0xE6}));
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%02X%02X", bytes[bytes.size() - 2], bytes.back());

    for (int a = blockStart; a <= blockEnd; ++a)
        page0[a] = 0;
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("I\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    EXPECT_TRUE(contains(recordingHost().calls.back(), " open")) << recordingHost().calls.back();
    EXPECT_EQ(loadedLine(screenLines()), std::string("1000 10FF ") + checksum) << screenText();
    EXPECT_EQ(wrongBytes(page0), 0);
    EXPECT_FALSE(find<TapeRedirector>("tapeIn")->isOpen());
}

TEST_F(OrionTape, SoundFileChosenInTheDialogsIsRecordedAndPlayedThroughTheMonitorsOwnRoutines)
{
    start({"-orion"});
    runSeconds(2);
    uint8_t* page0 = fillBlock();
    const std::filesystem::path tape = dir / "block.wav";
    recordingHost().fileDialogAnswers.push_back(tape.string());
    type("O1000,10FF\r");
    runUntilPrompt("=>O1000,10FF", 30);
    std::vector<uint8_t> wav = readBytes(tape);
    ASSERT_GT(wav.size(), 44u + 44100u) << "more than a second of tape";
    EXPECT_EQ(wav[40] | wav[41] << 8 | wav[42] << 16 | wav[43] << 24, static_cast<int>(wav.size() - 44))
        << "the header finished at the prompt";

    machine->reset();
    runSeconds(2);
    for (int a = blockStart; a <= blockEnd; ++a)
        page0[a] = 0;
    recordingHost().fileDialogAnswers.push_back(tape.string());
    type("I\r");
    EXPECT_TRUE(emulation->getWavReader()->isPlaying());
    runUntilPrompt("=>I", 30);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    EXPECT_TRUE(contains(loadedLine(screenLines()), "1000 10FF ")) << screenText();
    EXPECT_EQ(wrongBytes(page0), 0);
}
