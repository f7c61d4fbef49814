// The Mikrosha from the shipped configuration, on a monitor of its own
// (MikroshaTestMonitor.h; no real one is at hand): the greeting read off the
// rendered picture with a generated character generator, the keyboard scan
// on swapped ports, the speaker's two port C bits, the second 8255's
// character set, program files and the hooked tape routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/CrtRenderer.h"
#include "devices/Pit8253.h"
#include "host/PalAudio.h"
#include "host/SoundRing.h"
#include "machines/FrameText.h"
#include "machines/ShippedMachine.h"
#include "machines/rkfamily/RkScreen.h"
#include "MikroshaTestMonitor.h"
#include "support/QueuedSamples.h"

using namespace machinetest;
using namespace mikroshatest;

namespace {

GlyphSet firstCharacterSet()
{
    return rkGlyphsOf(generatedFont(), 10);
}

class MikroshaMachine : public ShippedMachineTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(prepare("mikrosha", {}));
        std::filesystem::create_directories(dir / "mikrosha");
        writeBytes(dir / "mikrosha" / "mikrosha.rom", testMonitor());
        writeBytes(dir / "mikrosha" / "mikrosha.fnt", generatedFont());
        ASSERT_NO_FATAL_FAILURE(start({"-mikrosha"}));
        ASSERT_EQ(recordingHost().log(), "");
        runSeconds(0.2);
    }

    uint8_t memory(int addr) const { return find<Ram>("ram")->getBuffer()[addr]; }
    void setMemory(int addr, uint8_t value) { find<Ram>("ram")->getBuffer()[addr] = value; }
    std::vector<std::string> pictureLines() const
    {
        return readFrameText(machine->getRenderer()->getFrame(), firstCharacterSet());
    }
    bool pictureShows(const std::string& text) const
    {
        for (const std::string& line : pictureLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

TEST_F(MikroshaMachine, TestMonitorGreetsOnTheRenderedPicture)
{
    EXPECT_TRUE(pictureShows("MIKROSHA"));
    CrtFrame frame = machine->getRenderer()->getFrame();
    EXPECT_EQ(frame.width, 420);
    EXPECT_EQ(frame.height, 288);
}

TEST_F(MikroshaMachine, KeyboardRowZeroIsSelectedOnPortBAndReadOnPortA)
{
    EmuWindow* window = machine->getWindow();
    const struct {
        char ch;
        uint8_t rowData;
        const char* shown; // the held bits as the program writes them
    } keys[] = {{' ', 0xFE, "A"}, {'0', 0xFB, "D"}, {'H', 0xDF, "Ю"}, {'A', 0xFF, "@"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(std::string(1, key.ch));
        const HostKey hostKey = hostKeyOf(key.ch);
        emulation->processKey(window, hostKey, true, 0);
        emulation->processKey(window, HK_NONE, true, static_cast<unsigned char>(key.ch));
        runSeconds(0.05);
        EXPECT_EQ(memory(rowZeroData), key.rowData);
        EXPECT_TRUE(pictureShows(key.shown));
        emulation->processKey(window, HK_NONE, false, static_cast<unsigned char>(key.ch));
        emulation->processKey(window, hostKey, false, 0);
        runSeconds(0.05);
        EXPECT_EQ(memory(rowZeroData), 0xFF);
    }
}

TEST_F(MikroshaMachine, CounterTwoSoundsOnlyWithBothPortCBitsSet)
{
    // Bit 1 lets counter 2's output through to the speaker, bit 2 is its
    // gate. The tone is 2 MHz / 1024, some 12 samples high and 12 low; a
    // stopped counter holds its output high.
    const struct {
        uint8_t portC;
        bool heard;   // not every sample 0
        bool running; // the counter counts
    } cases[] = {{0x00, false, false}, {0x04, false, true}, {0x02, true, false}, {0x06, true, true}};
    Pit8253* pit = find<Pit8253>("pit");
    ASSERT_NE(pit, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.portC));
        setMemory(portCChoice, c.portC);
        runSeconds(0.01);
        const uint16_t count = pit->counter(2).getCount();
        palSoundRing().start();
        runSeconds(0.02);
        const std::vector<int16_t> samples = queuedSamples();
        ASSERT_GT(samples.size(), 900u);
        const int quarter = static_cast<int>(samples.size()) / 4;
        const int silent = static_cast<int>(std::count(samples.begin(), samples.end(), 0));
        if (!c.heard)
            EXPECT_EQ(silent, static_cast<int>(samples.size()));
        else if (c.running)
            EXPECT_TRUE(silent > quarter && silent < 3 * quarter) << silent << " silent";
        else
            EXPECT_EQ(silent, 0);
        EXPECT_EQ(pit->counter(2).getCount() != count, c.running);
    }
}

TEST_F(MikroshaMachine, SecondPpiPortBBitSevenDrawsTheSecondCharacterSet)
{
    auto* bus = find<AddressableDevice>("addrSpace");
    ASSERT_NE(bus, nullptr);
    GlyphSet secondSet = firstCharacterSet();
    const std::vector<uint8_t> font = generatedFont();
    secondSet.bytes.assign(font.begin() + 1024, font.end());
    auto shows = [&](const GlyphSet& glyphs) {
        for (const std::string& line : readFrameText(machine->getRenderer()->getFrame(), glyphs))
            if (line.find("MIKROSHA") != std::string::npos)
                return true;
        return false;
    };
    bus->writeByte(0xC801, 0x80); // the program's write to port B
    runSeconds(0.1);
    EXPECT_TRUE(shows(secondSet));
    EXPECT_FALSE(shows(firstCharacterSet()));
    bus->writeByte(0xC801, 0x7F);
    runSeconds(0.1);
    EXPECT_TRUE(shows(firstCharacterSet()));
}

namespace {
// A program that writes its greeting two rows below the monitor's and waits.
constexpr int greeterStart = 0x1000;
std::vector<uint8_t> greeter()
{
    const int at = greetingAt + 2 * columns;
    std::vector<uint8_t> code = {
        0x21, 0x11, 0x10,                                              // LXI H, 1011
        0x11, static_cast<uint8_t>(at), static_cast<uint8_t>(at >> 8), // LXI D, screen
        0x7E, 0xB7, 0xCA, 0x10, 0x10,                                  // MOV A,M; ORA A; JZ 1010
        0x12, 0x23, 0x13, 0xC3, 0x06, 0x10,                            // STAX D; INX H; INX D; JMP 1006
        0x76,                                                          // 1010: HLT
    };
    for (char ch : std::string("HELLO MIKROSHA"))
        code.push_back(static_cast<uint8_t>(ch));
    code.push_back(0);
    return code;
}

// The Mikrosha's tape layout: start and end high byte first, the data and
// the two XOR sums of its odd and even bytes right after it.
std::vector<uint8_t> rkmFile(int start, const std::vector<uint8_t>& data)
{
    const int end = start + static_cast<int>(data.size()) - 1;
    std::vector<uint8_t> file = {static_cast<uint8_t>(start >> 8), static_cast<uint8_t>(start),
                                 static_cast<uint8_t>(end >> 8), static_cast<uint8_t>(end)};
    file.insert(file.end(), data.begin(), data.end());
    uint8_t odd = 0, even = 0;
    for (size_t i = 0; i < data.size(); ++i)
        (i % 2 ? odd : even) ^= data[i];
    file.push_back(odd);
    file.push_back(even);
    return file;
}
} // namespace

TEST_F(MikroshaMachine, ProgramFileDroppedOnTheWindowLoadsAndRuns)
{
    const std::filesystem::path file = dir / "hello.rkm";
    writeBytes(file, rkmFile(greeterStart, greeter()));
    emulation->dropFile(machine->getWindow(), file.string());
    const std::vector<uint8_t> code = greeter();
    for (size_t i = 0; i < code.size(); ++i)
        ASSERT_EQ(memory(greeterStart + static_cast<int>(i)), code[i]) << i;
    EXPECT_EQ(find<Cpu8080Compatible>("cpu")->getPC(), greeterStart);
    runSeconds(0.2);
    EXPECT_TRUE(pictureShows("HELLO MIKROSHA"));
    EXPECT_EQ(recordingHost().log(), "");
}

TEST(MikroshaCommandLine, ProgramFileNamedOnTheCommandLineChoosesTheMachineByExtension)
{
    ShippedMachine shipped;
    ASSERT_NO_FATAL_FAILURE(shipped.prepare("mikrosha", {}));
    std::filesystem::create_directories(shipped.dir / "mikrosha");
    writeBytes(shipped.dir / "mikrosha" / "mikrosha.rom", testMonitor());
    writeBytes(shipped.dir / "mikrosha" / "mikrosha.fnt", generatedFont());
    const std::filesystem::path file = shipped.dir / "hello.rkm";
    writeBytes(file, rkmFile(greeterStart, greeter()));
    ASSERT_NO_FATAL_FAILURE(shipped.start({file.string()}));
    EXPECT_EQ(shipped.machine->getName(), "mikrosha");
    shipped.runSeconds(0.2);
    bool shown = false;
    for (const std::string& line : readFrameText(shipped.machine->getRenderer()->getFrame(), firstCharacterSet()))
        shown = shown || line.find("HELLO MIKROSHA") != std::string::npos;
    EXPECT_TRUE(shown);
}

namespace {
constexpr int tapeBlock = 0x1000;
constexpr int tapeBlockSize = 16;
constexpr int loadedAt = 0x3000;

uint8_t tapeByte(int i)
{
    return static_cast<uint8_t>(i * 29 + 3);
}

// Calls the monitor's byte output (F80C) with the sync byte, start and end,
// the block and its two XOR sums, as a program saving in the Mikrosha's
// layout does; then waits.
std::vector<uint8_t> saver(uint8_t oddSum, uint8_t evenSum)
{
    auto out = [](std::vector<uint8_t>& code, uint8_t c) {
        code.insert(code.end(), {0x0E, c, 0xCD, 0x0C, 0xF8}); // MVI C,c; CALL F80C
    };
    std::vector<uint8_t> code;
    out(code, 0xE6);
    out(code, tapeBlock >> 8);
    out(code, tapeBlock & 0xFF);
    out(code, (tapeBlock + tapeBlockSize - 1) >> 8);
    out(code, (tapeBlock + tapeBlockSize - 1) & 0xFF);
    const uint16_t loop = static_cast<uint16_t>(0x2000 + code.size() + 3);
    code.insert(code.end(), {0x21, tapeBlock & 0xFF, tapeBlock >> 8,              // LXI H, block
                             0x4E, 0xCD, 0x0C, 0xF8, 0x23, 0x7D,                 // MOV C,M; CALL F80C; INX H; MOV A,L
                             0xFE, tapeBlockSize,                                // CPI size
                             0xC2, static_cast<uint8_t>(loop), static_cast<uint8_t>(loop >> 8)});
    out(code, oddSum);
    out(code, evenSum);
    const uint16_t self = static_cast<uint16_t>(0x2000 + code.size());
    code.insert(code.end(), {0xC3, static_cast<uint8_t>(self), static_cast<uint8_t>(self >> 8)});
    return code;
}

// Reads bytes through the monitor's byte input (F806): the first with A = FF
// (find the sync byte), the others with A = 8, to loadedAt; then waits.
std::vector<uint8_t> loader(int count)
{
    const uint16_t loop = 0x2000 + 10;
    std::vector<uint8_t> code = {0x21, loadedAt & 0xFF, loadedAt >> 8, // LXI H, loadedAt
                                 0x3E, 0xFF, 0xCD, 0x06, 0xF8,         // MVI A,FF; CALL F806
                                 0x77, 0x23,                           // MOV M,A; INX H
                                 0x3E, 0x08, 0xCD, 0x06, 0xF8,         // loop: MVI A,08; CALL F806
                                 0x77, 0x23, 0x7D,                     // MOV M,A; INX H; MOV A,L
                                 0xFE, static_cast<uint8_t>(count),    // CPI count
                                 0xC2, static_cast<uint8_t>(loop), static_cast<uint8_t>(loop >> 8)};
    const uint16_t self = static_cast<uint16_t>(0x2000 + code.size());
    code.insert(code.end(), {0xC3, static_cast<uint8_t>(self), static_cast<uint8_t>(self >> 8)});
    return code;
}
} // namespace

TEST_F(MikroshaMachine, ProgramSavesAndLoadsThroughTheHookedMonitorRoutines)
{
    auto* bus = find<AddressableDevice>("addrSpace");
    auto* cpu = find<Cpu8080Compatible>("cpu");
    ASSERT_TRUE(bus && cpu);
    std::vector<uint8_t> data;
    for (int i = 0; i < tapeBlockSize; ++i)
        data.push_back(tapeByte(i));
    const std::vector<uint8_t> expected = rkmFile(tapeBlock, data);
    auto run = [&](const std::vector<uint8_t>& code) {
        for (size_t i = 0; i < code.size(); ++i)
            bus->writeByte(0x2000 + static_cast<int>(i), code[i]);
        cpu->setPC(0x2000);
    };

    for (int i = 0; i < tapeBlockSize; ++i)
        setMemory(tapeBlock + i, data[static_cast<size_t>(i)]);
    const std::filesystem::path file = dir / "block.rkm";
    recordingHost().fileDialogAnswers.push_back(file.string());
    run(saver(expected[expected.size() - 2], expected.back()));
    runSeconds(3); // the file is closed two seconds after its last byte
    // Everything after the sync byte: the Mikrosha's program file.
    EXPECT_EQ(readBytes(file), expected);

    recordingHost().fileDialogAnswers.push_back(file.string());
    run(loader(static_cast<int>(expected.size())));
    runSeconds(0.2);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(memory(loadedAt + static_cast<int>(i)), expected[i]) << i;
    EXPECT_EQ(recordingHost().log(), "");
}
