// Files on the shipped Partner: the monitor's "O" and "I" commands save and
// load RK files through the hooks on its jump table, and a program file
// named on the command line or dropped on the window is loaded into the RAM
// and started, showing its first screen.
#include "PartnerMachine.h"

#include "cpu/Cpu8080Compatible.h"
#include "devices/RkFileLoader.h"
#include "devices/TapeRedirector.h"

using namespace partnertest;
using machinetest::contains;
using machinetest::readBytes;

namespace {

uint8_t savedByte(int addr)
{
    return static_cast<uint8_t>(addr * 13 + (addr >> 4));
}

// An RK file: optional sync, start and end high byte first, the data, then
// filler, sync and a two-byte sum.
std::vector<uint8_t> rkFile(int start, const std::vector<uint8_t>& data, bool sync)
{
    const int end = start + static_cast<int>(data.size()) - 1;
    std::vector<uint8_t> file;
    if (sync)
        file.push_back(0xE6);
    for (int word : {start, end}) {
        file.push_back(static_cast<uint8_t>(word >> 8));
        file.push_back(static_cast<uint8_t>(word));
    }
    file.insert(file.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (uint8_t b : data)
        sum += b;
    for (int b : {0x00, 0x00, 0xE6, static_cast<int>((sum >> 8) & 0xFF), static_cast<int>(sum & 0xFF)})
        file.push_back(static_cast<uint8_t>(b));
    return file;
}

// A program at 3000 that writes "GAME" on the screen's tenth row and waits.
constexpr int gameAt = 0x3000;
std::vector<uint8_t> gameProgram()
{
    Program8080 p(gameAt);
    p.op16(0x21, screen + 10 * columns + leftMargin); // LXI H
    for (char ch : std::string("GAME"))
        p.mvi(Program8080::M, ch).op({0x23}); // MVI M; INX H
    p.label("wait").jmp("wait");
    return p.bytes();
}

class PartnerFiles : public PartnerMachine {
protected:
    std::filesystem::path writeGame(const std::string& name)
    {
        const std::filesystem::path file = dir / name;
        machinetest::writeBytes(file, rkFile(gameAt, gameProgram(), true));
        return file;
    }
    void expectGameRunning()
    {
        for (size_t i = 0; i < gameProgram().size(); ++i)
            ASSERT_EQ(ramByte(gameAt + static_cast<int>(i)), gameProgram()[i]) << i;
        runSeconds(0.1);
        EXPECT_TRUE(pictureShows("GAME")) << pictureText();
        EXPECT_TRUE(pictureShows(greeting)) << "the monitor set the screen up first\n" << pictureText();
        const uint16_t pc = find<Cpu8080Compatible>("cpu")->getPC();
        EXPECT_TRUE(pc >= gameAt && pc < gameAt + gameProgram().size()) << std::hex << pc;
    }
};

} // namespace

TEST_F(PartnerFiles, SaveCommandWritesAnRkFileThroughTheOutputHook)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    std::vector<uint8_t> data;
    for (int addr = savedFirst; addr <= savedLast; ++addr) {
        setRamByte(addr, savedByte(addr));
        data.push_back(savedByte(addr));
    }
    const std::filesystem::path file = dir / "saved.rkp";
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("O\r");
    runSeconds(0.2);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_TRUE(pictureShows("SAVED")) << pictureText();
    // Closed two seconds after its last byte.
    runSeconds(2.5);
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen());
    // The leader and the first sync byte are the tape's, not the file's.
    EXPECT_EQ(readBytes(file), rkFile(savedFirst, data, false));
}

TEST_F(PartnerFiles, LoadCommandReadsAnRkFileThroughTheInputHookAndShowsWhereItWent)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    std::vector<uint8_t> data;
    for (int addr = 0x4200; addr <= 0x42FF; ++addr)
        data.push_back(savedByte(addr));
    const std::filesystem::path file = dir / "block.rkp";
    machinetest::writeBytes(file, rkFile(0x4200, data, true));
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("I\r");
    runSeconds(0.2);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_TRUE(contains(recordingHost().calls.back(), " open")) << recordingHost().calls.back();
    EXPECT_TRUE(pictureShows("4200 42FF")) << pictureText();
    for (int addr = 0x4200; addr <= 0x42FF; ++addr)
        ASSERT_EQ(ramByte(addr), savedByte(addr)) << std::hex << addr;
    runSeconds(2.5);
    EXPECT_FALSE(find<TapeRedirector>("tapeIn")->isOpen());
}

TEST_F(PartnerFiles, AProgramFileNamedOnTheCommandLineChoosesTheMachineAndRuns)
{
    const std::filesystem::path file = writeGame("game.rkp");
    ASSERT_NO_FATAL_FAILURE(start({file.string()}));
    EXPECT_EQ(machine->getName(), "partner");
    EXPECT_EQ(recordingHost().log(), "");
    expectGameRunning();
}

TEST_F(PartnerFiles, AProgramFileDroppedOnTheWindowLoadsAndRuns)
{
    ASSERT_NO_FATAL_FAILURE(boot());
    emulation->dropFile(machine->getWindow(), writeGame("game.rkp").string());
    EXPECT_EQ(recordingHost().log(), "");
    expectGameRunning();
}

TEST_F(PartnerFiles, LoadOnlyFromTheCommandLineLeavesTheMonitorAtItsPrompt)
{
    const std::filesystem::path file = writeGame("game.rkp");
    ASSERT_NO_FATAL_FAILURE(start({"-l", file.string()}));
    EXPECT_EQ(ramByte(gameAt), gameProgram()[0]);
    runSeconds(0.3);
    EXPECT_FALSE(pictureShows("GAME")) << pictureText();
    EXPECT_TRUE(pictureShows("=>")) << pictureText();
}
