// The Mikro-80 running either real monitor from the shipped configuration:
// a command typed through the keyboard layout, the monitor's tape commands on
// files through the hooks, a program file from the command line and by
// dropping, and what the user is told when a ROM or font is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "Mikro80Machine.h"
#include "core/EmuObject.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/RkFileLoader.h"
#include "devices/TapeRedirector.h"
#include "support/RecordingHost.h"

using namespace mikro80test;

namespace {

std::string hex2(int value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

const char* monitorName(const testing::TestParamInfo<Monitor>& info)
{
    return info.param == Monitor::original ? "Original" : "RkStyle";
}

class Mikro80Monitor : public testing::TestWithParam<Monitor> {
protected:
    void SetUp() override
    {
        bool have = false;
        ASSERT_NO_FATAL_FAILURE(have = m.prepareWith(GetParam()));
        if (!have)
            GTEST_SKIP() << "Mikro-80 firmware not found in " << KADMI_TESTDATA_DIR;
    }
    void TearDown() override { m.tearDown(); }

    Monitor monitor() const { return GetParam(); }
    std::vector<uint8_t> rom() const { return machinetest::readBytes(m.dir / "mikro80" / "monitor.bin"); }
    uint8_t* ram() const { return m.find<Ram>("ram")->getBuffer(); }
    std::string writeGreetingProgram() const;

    Mikro80Machine m;
};

} // namespace

TEST_P(Mikro80Monitor, DumpCommandTypedThroughTheLayoutShowsTheRom)
{
    m.boot(monitor());
    m.type("D F800,F80F\r");
    m.runSeconds(0.5);

    // The original monitor lists bytes, the RK-style one words of two.
    std::vector<uint8_t> bytes = rom();
    ASSERT_GE(bytes.size(), 16u);
    const bool byBytes = monitor() == Monitor::original;
    std::string expected = byBytes ? "F800 " : "F800";
    for (int i = 0; i < 16; ++i)
        expected += (byBytes || i % 2 == 0 ? " " : "") + hex2(bytes[i]);
    std::string text = m.screenText();
    EXPECT_TRUE(machinetest::contains(text, "D F800,F80F")) << text;
    EXPECT_TRUE(machinetest::contains(text, expected)) << text << "\nexpected: " << expected;
}

TEST_P(Mikro80Monitor, SaveAndLoadCommandsGoThroughFiles)
{
    m.boot(monitor());
    for (int a = 0x1000; a <= 0x10FF; ++a)
        ram()[a] = static_cast<uint8_t>(a * 7 + 3);
    const std::vector<uint8_t> block(ram() + 0x1000, ram() + 0x1100);
    const std::string file = (m.dir / "block.rk8").string();

    recordingHost().fileDialogAnswers.push_back(file);
    m.type("O1000,10FF\r");
    m.runSeconds(1);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_FALSE(m.find<TapeRedirector>("tapeOut")->isOpen()) << "closed back at the prompt";

    // Start and end, the data; the RK-style monitor adds its trailer.
    std::vector<uint8_t> bytes = machinetest::readBytes(file);
    const size_t trailer = monitor() == Monitor::original ? 0 : 5;
    ASSERT_EQ(bytes.size(), 4 + block.size() + trailer) << m.screenText();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4), (std::vector<uint8_t>{0x10, 0x00, 0x10, 0xFF}));
    EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 4));

    std::fill(ram() + 0x1000, ram() + 0x1100, 0);
    recordingHost().fileDialogAnswers.push_back(file);
    m.type("I\r");
    m.runSeconds(1);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), ram() + 0x1000)) << m.screenText();
    EXPECT_FALSE(m.find<TapeRedirector>("tapeIn")->isOpen());
    EXPECT_FALSE(machinetest::contains(m.screenText(), "?")) << m.screenText();

    // With its trailer the recording is a program file too.
    if (monitor() == Monitor::rkStyle) {
        std::fill(ram() + 0x1000, ram() + 0x1100, 0);
        ASSERT_TRUE(m.find<RkFileLoader>("loader")->loadFile(file, false));
        EXPECT_TRUE(std::equal(block.begin(), block.end(), ram() + 0x1000));
    }
}

namespace {

// A program in the form the Mikro-80's files have: start and end (high byte
// first), the data, the RK-style trailer. It writes its text on the tenth
// row of the screen and stays in a loop at 0011.
std::vector<uint8_t> greetingProgram()
{
    std::vector<uint8_t> code = {
        0x21, 0x80, 0xEA, // LXI H,EA80: row 10 of the characters
        0x11, 0x20, 0x00, // LXI D,0020: the text
        0x1A,             // LDAX D
        0xB7,             // ORA A
        0xCA, 0x11, 0x00, // JZ 0011
        0x77,             // MOV M,A
        0x23,             // INX H
        0x13,             // INX D
        0xC3, 0x06, 0x00, // JMP 0006
        0xC3, 0x11, 0x00, // 0011: JMP 0011
    };
    code.resize(0x20, 0);
    for (char ch : std::string("PROGRAM 80"))
        code.push_back(static_cast<uint8_t>(ch));
    code.push_back(0);
    const int end = static_cast<int>(code.size()) - 1;
    std::vector<uint8_t> file = {0x00, 0x00, 0x00, static_cast<uint8_t>(end)};
    for (uint8_t byte : code)
        file.push_back(byte);
    for (uint8_t byte : {0x00, 0x00, 0xE6, 0x00, 0x00})
        file.push_back(byte);
    return file;
}

constexpr int loopAddr = 0x0011;

} // namespace

std::string Mikro80Monitor::writeGreetingProgram() const
{
    const std::string file = (m.dir / "greeting.rk8").string();
    machinetest::writeBytes(file, greetingProgram());
    return file;
}

TEST_P(Mikro80Monitor, ProgramFileFromTheCommandLineChoosesTheMachineAndRuns)
{
    const std::string file = writeGreetingProgram();
    m.start({file});
    EXPECT_EQ(m.machine->getName(), "mikro80");
    m.runSeconds(0.5);
    EXPECT_EQ(m.screenLines()[10], "PROGRAM 80") << m.screenText();
    // The program started once the monitor had set the machine up: the
    // RK-style one had finished its memory test.
    EXPECT_TRUE(machinetest::contains(m.screenLines()[1], monitor() == Monitor::original ? "/80* MONITOR" : "/80К DFFF"))
        << m.screenText();
    EXPECT_EQ(dynamic_cast<Cpu8080Compatible*>(m.machine->getCpu())->getPC(), loopAddr);
}

TEST_P(Mikro80Monitor, ProgramFileDroppedOnTheWindowLoadsAndRuns)
{
    const std::string file = writeGreetingProgram();
    m.boot(monitor());
    m.emulation->dropFile(m.machine->getWindow(), file);
    m.runSeconds(0.5);
    EXPECT_EQ(m.screenLines()[10], "PROGRAM 80") << m.screenText();
    EXPECT_EQ(dynamic_cast<Cpu8080Compatible*>(m.machine->getCpu())->getPC(), loopAddr);
}

TEST_P(Mikro80Monitor, MissingRomAndFontAreReportedWithWhereTheyWereLookedFor)
{
    std::filesystem::remove(m.dir / "mikro80" / "monitor.bin");
    std::filesystem::remove(m.dir / "mikro80" / "font.bin");
    m.start({"-mikro80"});
    m.runSeconds(0.5);
    std::string log = recordingHost().log();
    EXPECT_TRUE(machinetest::contains(log, (m.dir / "mikro80" / "monitor.bin").string())) << log;
    EXPECT_TRUE(machinetest::contains(log, (m.dir / "mikro80" / "font.bin").string())) << log;
    m.machine->draw();
}

INSTANTIATE_TEST_SUITE_P(Monitors, Mikro80Monitor, testing::Values(Monitor::original, Monitor::rkStyle),
                         monitorName);

TEST(Mikro80RomDisk, TheMenuFromTheRomDiskStartsCpmOnTheRamDisk)
{
    Mikro80Machine m;
    bool have = false;
    ASSERT_NO_FATAL_FAILURE(have = m.prepareWith(Monitor::rkStyle));
    if (!have)
        GTEST_SKIP() << "Mikro-80 firmware not found in " << KADMI_TESTDATA_DIR;
    m.boot(Monitor::rkStyle);

    // The disk's menu sits in its last 512 bytes and runs anywhere.
    m.type("R7E00,7FFF,0\r");
    m.runSeconds(0.5);
    m.type("G0\r");
    m.runSeconds(1);
    std::string menu = m.screenText();
    for (const char* entry : {"*ROM-DISK/32K* V3.0-24", "BASIC$", "TETRIS$", "CPM$"})
        EXPECT_TRUE(machinetest::contains(menu, entry)) << entry << "\n" << menu;

    // The fourth entry, then "2": a new, empty drive A on the RAM disk.
    for (int i = 0; i < 3; ++i) {
        m.emulation->processKey(m.machine->getWindow(), HK_DOWN, true, 0);
        m.runSeconds(0.1);
        m.emulation->processKey(m.machine->getWindow(), HK_DOWN, false, 0);
        m.runSeconds(0.1);
    }
    m.type("\r");
    m.runSeconds(2);
    m.type("2");
    m.runSeconds(3);
    m.type("DIR\r");
    m.runSeconds(2);
    std::string text = m.screenText();
    EXPECT_TRUE(machinetest::contains(text, "CP/M 2.2")) << text;
    EXPECT_TRUE(machinetest::contains(text, "A: CH       COM")) << text;
    const uint8_t* bank = m.find<Ram>("bank0")->getBuffer();
    EXPECT_GT(std::count(bank, bank + 0x10000, 0xE5), 0x400) << "the directory, formatted on the first bank";
}
