// The RK-86's own tape routines through the tape sound files: the monitor's
// "O" command saves memory while the recorder takes the machine's tape
// output, and a freshly started machine whose monitor runs "I" loads it back
// from the tape player (Alt+W), hooks out of the way.
#include <string>
#include <vector>

#include "Rk86Machine.h"
#include "bus/Ram.h"
#include "core/EmuCommand.h"
#include "cpu/Cpu.h"
#include "devices/WavReader.h"
#include "devices/WavWriter.h"

using namespace rk86test;

namespace {

constexpr int blockStart = 0x1000;
constexpr int blockEnd = 0x10FF;

// The lines after the one that holds the command typed.
std::vector<std::string> linesAfter(const std::vector<std::string>& lines, const std::string& command)
{
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(command) != std::string::npos)
            return std::vector<std::string>(lines.begin() + static_cast<long>(i) + 1, lines.end());
    return {};
}

} // namespace

class Rk86Tape : public Rk86Machine {
protected:
    // Runs until the monitor's prompt follows the command's output, at most
    // the given emulated seconds.
    void runUntilPrompt(const std::string& command, double seconds)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            runSeconds(0.25);
            for (const std::string& line : linesAfter(screenLines(), command))
                if (line.find("-->") != std::string::npos)
                    return;
        }
    }

    // The output of the command: the non-empty lines between it and the prompt.
    std::vector<std::string> outputOf(const std::string& command)
    {
        std::vector<std::string> out;
        for (const std::string& line : linesAfter(screenLines(), command)) {
            if (line.find("-->") != std::string::npos)
                break;
            if (line.find_first_not_of(' ') != std::string::npos)
                out.push_back(line);
        }
        return out;
    }

    void recordAndPlayBack(bool csw)
    {
        const std::string tape = (dir / (csw ? "block.csw" : "block.wav")).string();
        const std::string save = "O1000,10FF";

        start();
        find<Cpu>("cpu")->setHooksDisabled(true);
        runSeconds(2);
        uint8_t* memory = find<Ram>("ram")->getBuffer();
        machinetest::fillPattern(memory, blockStart, blockEnd);
        type(save);
        {
            WavWriter writer(machine, tape, csw);
            type("\r");
            runUntilPrompt(save, 30);
        }
        std::vector<std::string> saved = outputOf(save);
        ASSERT_FALSE(saved.empty()) << screenText();

        emulation.reset();
        start();
        find<Cpu>("cpu")->setHooksDisabled(true);
        runSeconds(2);
        memory = find<Ram>("ram")->getBuffer();
        ASSERT_NE(memory[blockStart + 1], machinetest::patternByte(blockStart + 1)) << "a fresh machine";
        type("I\r");
        recordingHost().fileDialogAnswers = {tape};
        emulation->handleCommand(machine->getWindow(), CMD_OPEN_TAPE);
        ASSERT_TRUE(emulation->getWavReader()->isPlaying()) << recordingHost().log();
        runUntilPrompt("-->I", 30);

        EXPECT_EQ(outputOf("-->I"), saved) << screenText();
        ASSERT_EQ(machinetest::patternMismatches(memory + blockStart, blockStart, blockEnd), 0);
    }
};

TEST_F(Rk86Tape, MonitorLoadsWhatItSavedThroughAWavRecording)
{
    recordAndPlayBack(false);
}

TEST_F(Rk86Tape, MonitorLoadsWhatItSavedThroughACswRecording)
{
    recordAndPlayBack(true);
}
