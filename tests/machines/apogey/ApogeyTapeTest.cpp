// The Apogey monitor's tape commands on files through the tape hooks: "O"
// and "I" in the RK layout, "B" and "A" in the Mikrosha layout through the
// same byte routines, and the extension's "Z" and "J" in MSX-style CAS
// blocks; each file is written as the layout says and loads back.
#include <vector>

#include "ApogeyMachine.h"
#include "bus/Ram.h"
#include "core/EmuCommand.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"

using namespace apogeytest;
using namespace machinetest;

namespace {

constexpr int blockStart = 0x1000;
constexpr int blockEnd = 0x10FF;
const std::vector<uint8_t> casMarker = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74};

std::vector<uint8_t> pattern()
{
    std::vector<uint8_t> bytes;
    for (int a = blockStart; a <= blockEnd; ++a)
        bytes.push_back(patternByte(a));
    return bytes;
}

std::vector<uint8_t> slice(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    if (from + count > bytes.size())
        return {};
    return std::vector<uint8_t>(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + count));
}

class ApogeyTape : public ApogeyMachine {
protected:
    void SetUp() override
    {
        ApogeyMachine::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startApogey();
        runSeconds(2);
        memory = find<Ram>("ram")->getBuffer();
        fillPattern(memory, blockStart, blockEnd);
    }
    // Types a command whose file the dialog answers with, and lets it run.
    void command(const std::string& text, const std::filesystem::path& file, double seconds = 1)
    {
        recordingHost().fileDialogAnswers.push_back(file.string());
        type(text);
        runSeconds(seconds);
    }
    void clearBlock()
    {
        for (int a = blockStart; a <= blockEnd; ++a)
            memory[a] = 0;
    }
    std::vector<uint8_t> block() const { return std::vector<uint8_t>(memory + blockStart, memory + blockEnd + 1); }
    bool filesClosed() const
    {
        for (const char* name : {"tapeIn", "tapeOut", "casIn", "casOut"})
            if (find<TapeRedirector>(name)->isOpen())
                return false;
        return true;
    }

    uint8_t* memory = nullptr;
};

} // namespace

TEST_F(ApogeyTape, SaveCommandWritesAnRkFileThatTheLoadCommandReadsBack)
{
    const std::filesystem::path file = dir / "block.rka";
    command("O1000,10FF\r", file);
    EXPECT_TRUE(filesClosed()) << "closed back at the prompt";
    const std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4u + 256u + 5u);
    EXPECT_EQ(slice(bytes, 0, 4), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF}));
    EXPECT_EQ(slice(bytes, 4, 256), pattern());
    EXPECT_EQ(slice(bytes, 260, 3), (std::vector<uint8_t>{0x00, 0x00, 0xE6}));

    clearBlock();
    command("I\r", file);
    EXPECT_EQ(block(), pattern());
    EXPECT_FALSE(contains(screenText(), "?")) << "the checksum was found right\n" << screenText();
    EXPECT_TRUE(filesClosed());
}

TEST_F(ApogeyTape, MikroshaLayoutCommandsWriteTheChecksumRightAfterTheData)
{
    const std::filesystem::path file = dir / "block.rkm";
    command("B1000,10FF\r", file);
    const std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 4u + 256u + 2u);
    EXPECT_EQ(slice(bytes, 0, 4), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF}));
    EXPECT_EQ(slice(bytes, 4, 256), pattern());
    // High byte: the XOR of the bytes at odd offsets, low: at even ones.
    uint8_t odd = 0, even = 0;
    for (size_t i = 0; i < 256; ++i)
        (i % 2 ? odd : even) ^= pattern()[i];
    EXPECT_EQ(slice(bytes, 260, 2), (std::vector<uint8_t>{odd, even}));

    clearBlock();
    command("A\r", file);
    EXPECT_EQ(block(), pattern());
    EXPECT_TRUE(filesClosed());
}

TEST_F(ApogeyTape, MsxStyleCommandsWriteCasBlocksAndReadThemBack)
{
    const std::filesystem::path file = dir / "block.cas";
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("Z1000,10FF,1000\r");
    type("TEST\r");
    runSeconds(1);
    EXPECT_TRUE(filesClosed());
    // The header block: ten D0 and the name; the data block: start, end
    // and run address, each high byte first, and the data.
    const std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 8u + 16u + 8u + 6u + 256u);
    EXPECT_EQ(slice(bytes, 0, 8), casMarker);
    EXPECT_EQ(slice(bytes, 8, 10), std::vector<uint8_t>(10, 0xD0));
    EXPECT_EQ(slice(bytes, 18, 6), (std::vector<uint8_t>{'T', 'E', 'S', 'T', ' ', ' '}));
    EXPECT_EQ(slice(bytes, 24, 8), casMarker);
    EXPECT_EQ(slice(bytes, 32, 6), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF, 0x10, 0x00}));
    EXPECT_EQ(slice(bytes, 38, 256), pattern());

    // J reads the addresses without looking for the second block's leader.
    clearBlock();
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("J\r");
    type("\r");
    runSeconds(3);
    EXPECT_EQ(block(), pattern());
    EXPECT_TRUE(contains(screenText(), "TEST   1000-10FF,1000")) << screenText();
    EXPECT_TRUE(filesClosed());
}

TEST_F(ApogeyTape, RecordingOfTheSaveCommandPlaysBackIntoTheLoadCommand)
{
    // A WAV name for "O": the monitor's own routine drives the tape output
    // into a recorder. Then Alt+W plays it and "I" reads the tape signal,
    // the hooks standing aside while it plays.
    const std::filesystem::path tape = dir / "block.wav";
    auto runUntilPrompt = [this](const std::string& command) {
        for (int step = 0; step < 160; ++step) {
            runSeconds(0.25);
            bool after = false;
            for (const std::string& line : screenLines()) {
                if (after && contains(line, "==>"))
                    return;
                after = after || contains(line, command);
            }
        }
    };
    recordingHost().fileDialogAnswers.push_back(tape.string());
    type("O1000,10FF\r");
    runUntilPrompt("==>O1000,10FF");
    ASSERT_GT(readBytes(tape).size(), 44u + 44100u) << "more than a second of tape";

    machine->reset();
    runSeconds(2);
    clearBlock();
    recordingHost().fileDialogAnswers.push_back(tape.string());
    emulation->handleCommand(machine->getWindow(), CMD_OPEN_TAPE);
    ASSERT_TRUE(emulation->getWavReader()->isPlaying()) << recordingHost().log();
    type("I\r");
    runUntilPrompt("==>I");
    EXPECT_EQ(block(), pattern()) << screenText();
}
