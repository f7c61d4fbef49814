// The RK tape-file loader on small crafted files: what it accepts, what it
// refuses without touching memory, the start after the warm-up run, and the
// load commands' dialog and error report.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/RkFileLoader.h"
#include "devices/TapeRedirector.h"
#include "support/TestEmulation.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Memory is filled with this value before a load, so a byte that differs afterwards was written.
// Test data must not contain it: a loaded 0x5A would look like a byte never touched.
constexpr uint8_t untouched = 0x5A;
// Goes into the configuration as skipTicks and is counted in processor clocks, not in master clock
// ticks.
constexpr int warmUpClocks = 50;

// start, end (big-endian), data, then the tail bytes.
Bytes block(int start, int end, const Bytes& data, const Bytes& tail = {0, 0, 0xE6, 0x12, 0x34})
{
    // The end address is inclusive. block(0x1000, 0x1003, {1, 2, 3, 4}) gives 10 00 10 03, the
    // four data bytes, then 00 00 E6 12 34, 13 bytes in all. The data length is not checked
    // against the addresses, which lets the tests build truncated files.
    Bytes file(4 + data.size() + tail.size());
    file[0] = uint8_t(start >> 8);
    file[1] = uint8_t(start);
    file[2] = uint8_t(end >> 8);
    file[3] = uint8_t(end);
    std::copy(data.begin(), data.end(), file.begin() + 4);
    std::copy(tail.begin(), tail.end(), file.begin() + 4 + long(data.size()));
    return file;
}

Bytes withSync(Bytes file)
{
    // The argument is a copy, so calls can be nested to put several sync bytes in front.
    file.insert(file.begin(), 0xE6);
    return file;
}

// Builds a small machine from a configuration file and keeps plain pointers to its parts, found by
// name. The parts belong to the machine or the emulation, so the tests never delete them. Memory
// is compared with the marker value to see exactly which bytes a load wrote.
class RkFileLoaderTest : public testing::Test {
protected:
    ScratchDir scratch;
    TestEmulation emulation;
    std::unique_ptr<Platform> machine;
    Ram* ram = nullptr;
    RkFileLoader* loader = nullptr;
    Cpu8080Compatible* cpu = nullptr;
    TapeRedirector* tape = nullptr;

    void SetUp() override
    {
        // 64 KiB of RAM full of a marker, an 8080 that runs it (all marker
        // bytes: MOV E,D) and the loader.
        scratch.write("m.conf", "Ram ram = 0x10000\n"
                                "AddrSpace bus\n"
                                "bus.range = &ram, 0, 0xFFFF\n"
                                "Cpu8080 cpu\n"
                                "cpu.frequency = 1777777\n"
                                "cpu.addrSpace = &bus\n"
                                "RkFileLoader loader\n"
                                "loader.addrSpace = &bus\n"
                                "loader.skipTicks = " + std::to_string(warmUpClocks) + "\n"
                                "loader.filter = \"RK files|*.rk\"\n"
                                "TapeRedirector tape\n"
                                "loader.tapeRedirector = &tape\n");
        // The second argument becomes the prefix of the object names, hence "m.ram" and the others
        // below. The configuration file has to be written first.
        machine = std::make_unique<Platform>(scratch.file("m.conf"), "m");
        ram = dynamic_cast<Ram*>(emulation->findObject("m.ram"));
        loader = dynamic_cast<RkFileLoader*>(emulation->findObject("m.loader"));
        cpu = dynamic_cast<Cpu8080Compatible*>(emulation->findObject("m.cpu"));
        tape = dynamic_cast<TapeRedirector*>(emulation->findObject("m.tape"));
        // A wrong name or type leaves a null pointer, which has to stop the test before fillRam()
        // uses it.
        ASSERT_TRUE(ram && loader && cpu && tape);
        ASSERT_EQ(machine->getLoader(), loader);
        fillRam();
    }
    // The machine goes while the emulation that holds its objects still exists.
    void TearDown() override { machine.reset(); }

    void fillRam()
    {
        for (int a = 0; a < ram->getSize(); ++a)
            ram->getBuffer()[a] = untouched;
    }
    std::string file(const std::string& name, const Bytes& bytes) { return scratch.writeBytes(name, bytes); }
    int changedBytes() const
    {
        // Scans the whole memory, so a write outside the expected block is counted too.
        int changed = 0;
        for (int a = 0; a < ram->getSize(); ++a)
            changed += ram->getBuffer()[a] != untouched;
        return changed;
    }
};

TEST_F(RkFileLoaderTest, AcceptanceTable)
{
    // For a refused file, expected stays empty and start is not used.
    struct Case {
        const char* what;
        Bytes file;
        bool accepted;
        int start;
        Bytes expected; // memory from start on
    };
    // A file needs at least nine bytes, and more than one byte must follow the data. The length is
    // end - start + 1 without 16-bit wrapping: 0000-FFFF is 65536 bytes, and 0500-04FF is 0. For
    // F000-0FFF a wrapped length would be 0x2000 and the nine-byte file too short, but the
    // negative result counts as an empty block. Just one sync byte is skipped, so of three the
    // other two are read as the start address E6E6.
    const Case cases[] = {
        {"plain block", block(0x1000, 0x1003, {1, 2, 3, 4}), true, 0x1000, {1, 2, 3, 4}},
        {"one sync byte skipped", withSync(block(0x2000, 0x2001, {7, 8})), true, 0x2000, {7, 8}},
        {"nine bytes, start = end", block(0x0300, 0x0300, {0x99}, {0, 0, 0, 0}), true, 0x0300, {0x99}},
        {"no trailer mark at all", block(0x0400, 0x0401, {5, 6}, {0, 0, 0}), true, 0x0400, {5, 6}},
        {"empty block, end = start - 1", block(0x0500, 0x04FF, {}, {0, 0, 0, 0, 0}), true, 0x0500, {}},
        {"eight bytes", block(0x0100, 0x0100, {1}, {0, 0, 0}), false, 0, {}},
        {"three sync bytes: start E6E6", withSync(withSync(withSync(block(0x0100, 0x0103, {1, 2, 3, 4})))),
         false, 0, {}},
        {"BASIC header D3D3", block(0xD3D3, 0xD3D6, {1, 2, 3, 4}), false, 0, {}},
        {"sync header E6E6", block(0xE6E6, 0xE6E9, {1, 2, 3, 4}), false, 0, {}},
        {"one byte after the data", block(0x0600, 0x0603, {1, 2, 3, 4}, {0}), false, 0, {}},
        {"truncated data", block(0x0700, 0x07FF, {1, 2, 3, 4}), false, 0, {}},
        {"empty file", {}, false, 0, {}},
        // The whole 64 KiB is 65536 bytes, not a length that wraps to 0.
        {"0000-FFFF over a nine-byte file", block(0x0000, 0xFFFF, {1}, {0, 0, 0, 0}), false, 0, {}},
        {"0000-FFFF with every byte", block(0x0000, 0xFFFF, Bytes(0x10000, 0x11)), true, 0, Bytes(0x10000, 0x11)},
        {"0000-FFFF one byte short", block(0x0000, 0xFFFF, Bytes(0xFFFF, 0x11), {0, 0}), false, 0, {}},
        {"end far below start: an empty block", block(0xF000, 0x0FFF, {}, {0, 0, 0, 0, 0}), true, 0xF000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bytes loaded by the case before would otherwise be counted as changes.
        fillRam();
        EXPECT_EQ(loader->loadFile(file("case.rk", c.file), false), c.accepted);
        // Together with the loop below, this shows that the block was written and nothing else;
        // for a refused file the count must be 0.
        EXPECT_EQ(changedBytes(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(ram->getBuffer()[c.start + i], c.expected[i]) << "at " << c.start + i;
    }
}

TEST_F(RkFileLoaderTest, MissingFileAndMissingBusAnswerFalse)
{
    EXPECT_FALSE(loader->loadFile(scratch.file("none.rk"), true));
    std::string name = file("ok.rk", block(0x0100, 0x0101, {1, 2}));
    // A loader whose bus was misnamed has none: it writes nowhere.
    RkFileLoader unwired;
    ASSERT_FALSE(unwired.setProperty("addrSpace", PropertyValueList{"no-such-bus"}));
    // The file is a good one, so the failure comes from the absent bus alone.
    EXPECT_FALSE(unwired.loadFile(name, true));
    EXPECT_EQ(changedBytes(), 0);
}

TEST_F(RkFileLoaderTest, RunResetsWarmsUpWithHooksOffAndStartsAtTheStartAddress)
{
    // The program sits where the warm-up runs (from 0 after the reset); it is
    // written before the warm-up, so its NOPs are what the warm-up executes.
    std::string name = file("run.rk", block(0x0000, 0x0003, {0, 0, 0, 0}));
    // A value other than 0, so that the check below cannot pass by the processor simply staying
    // where it was.
    cpu->setPC(0x1234);
    uint64_t before = emulation->getCurClock();
    ASSERT_TRUE(loader->loadFile(name, true));
    EXPECT_EQ(cpu->getPC(), 0x0000);
    EXPECT_FALSE(cpu->getHooksDisabled());
    // The clock counts master ticks, so the processor clocks are multiplied by the divider. It is
    // a lower bound because the last instruction may run past the limit.
    EXPECT_GE(emulation->getCurClock() - before, static_cast<uint64_t>(warmUpClocks * cpu->getClockDivider()));

    // An empty block still starts at its start.
    ASSERT_TRUE(loader->loadFile(file("empty.rk", block(0x4000, 0x3FFF, {}, {0, 0, 0, 0, 0})), true));
    // The warm-up runs from 0, so the start address has to be set after it, or the program counter
    // would be left near the low addresses.
    EXPECT_EQ(cpu->getPC(), 0x4000);
}

TEST_F(RkFileLoaderTest, LoadWithoutRunLeavesTheProcessorAlone)
{
    cpu->setPC(0x1234);
    uint64_t before = emulation->getCurClock();
    ASSERT_TRUE(loader->loadFile(file("norun.rk", block(0x0100, 0x0101, {1, 2})), false));
    EXPECT_EQ(cpu->getPC(), 0x1234);
    EXPECT_EQ(emulation->getCurClock(), before);
}

TEST(RkFileLoaderBlockTest, RemainingBytesOfAMultiBlockFile)
{
    Bytes second = withSync(block(0x3000, 0x3000, {0x42}));
    Bytes file = withSync(block(0x2000, 0x2001, {1, 2}, {0, 0, 0xE6, 0x11, 0x22, 0, 0}));
    file.insert(file.end(), second.begin(), second.end());
    // The first block is 1 sync byte, 4 address bytes, 2 data bytes and 7 tail bytes, so the
    // second starts at 14. It is 11 bytes long, which makes the file 25.
    size_t secondAt = file.size() - second.size();

    RkFileLoader::Block b;
    ASSERT_TRUE(RkFileLoader::parseBlock(file.data(), static_cast<int>(file.size()), true, b));
    EXPECT_EQ(b.start, 0x2000);
    EXPECT_EQ(b.end, 0x2001);
    // One sync byte and four address bytes come before the data.
    EXPECT_EQ(b.dataOffset, 5);
    // The hand-over seeks to size - remaining: the second block's E6.
    EXPECT_EQ(file.size() - b.remaining, secondAt);

    // Without the multi-block switch what follows the checksum is counted as is.
    ASSERT_TRUE(RkFileLoader::parseBlock(file.data(), static_cast<int>(file.size()), false, b));
    // The count now starts right after the checksum at offset 12, so the two zero bytes before the
    // next sync byte are included: 13 bytes remain instead of 11.
    EXPECT_EQ(file.size() - b.remaining, secondAt - 2);

    // A trailer mark with fewer than two checksum bytes after it leaves nothing.
    Bytes shortTail = block(0x2000, 0x2001, {1, 2}, {0, 0xE6, 0x11});
    // The block itself is still accepted, because its data is complete; a short checksum affects
    // only what remains.
    ASSERT_TRUE(RkFileLoader::parseBlock(shortTail.data(), static_cast<int>(shortTail.size()), true, b));
    EXPECT_EQ(b.remaining, 0);
}

TEST_F(RkFileLoaderTest, LoadCommandsAskForAFileAndReportFailures)
{
    // Cancelled: nothing loaded, no failure.
    machine->handleCommand(CMD_LOAD_AND_RUN);
    EXPECT_EQ(recordingHost().calls.back(), "palFileDialog Open file RK files|*.rk open");
    EXPECT_EQ(recordingHost().log(), "");

    std::string bad = file("bad.rk", {1, 2, 3});
    recordingHost().fileDialogAnswers.push_back(bad);
    // Three bytes are too few for a block, so the load fails and the message names the chosen
    // file.
    EXPECT_FALSE(loader->chooseAndLoad(false));
    EXPECT_EQ(recordingHost().log(), "Error loading file: " + bad + "\n");

    std::string good = file("good.rk", block(0x0800, 0x0801, {0xAB, 0xCD}));
    recordingHost().fileDialogAnswers.push_back(good);
    // Set to a known value so that a start by the next command would show.
    cpu->setPC(0x1234);
    machine->handleCommand(CMD_LOAD_FILE);
    EXPECT_EQ(ram->getBuffer()[0x0800], 0xAB);
    EXPECT_EQ(cpu->getPC(), 0x1234); // loaded, not started
}

// A loader of a format without blocks to hand over.
class SingleBlockLoader : public FileLoader {
public:
    bool loadFile(const std::string&, bool) override { return true; }
};

TEST_F(RkFileLoaderTest, PropertiesAndTheMultiBlockSwitch)
{
    EXPECT_EQ(loader->getPropertyValue("allowMultiblock"), "no");
    EXPECT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList{"yes"}));
    EXPECT_EQ(loader->getPropertyValue("allowMultiblock"), "yes");
    // The value is case-sensitive, and a refused one leaves the earlier setting in place.
    EXPECT_FALSE(loader->setProperty("allowMultiblock", PropertyValueList{"Yes"}));
    EXPECT_EQ(loader->getPropertyValue("allowMultiblock"), "yes");

    SingleBlockLoader single;
    EXPECT_TRUE(single.setProperty("allowMultiblock", PropertyValueList{"yes"}));
    // The common loader class accepts the switch but reads it back as empty, unlike the RK loader
    // above.
    EXPECT_EQ(single.getPropertyValue("allowMultiblock"), "");

    EXPECT_FALSE(loader->setProperty("skipTicks", PropertyValueList{"many"}));
    // Text that is not a number is refused without changing the stored count.
    EXPECT_EQ(loader->getSkipTicks(), warmUpClocks);
    EXPECT_TRUE(loader->setProperty("skipTicks", PropertyValueList{"0"}));
    EXPECT_EQ(loader->getPropertyValue("filter"), ""); // stored, not read back
    EXPECT_FALSE(loader->setProperty("noSuchProperty", PropertyValueList{"1"}));
}

TEST_F(RkFileLoaderTest, MultiBlockFileLoadsOnlyItsFirstBlock)
{
    Bytes first = withSync(block(0x0100, 0x0101, {1, 2}));
    Bytes second = withSync(block(0x0200, 0x0201, {3, 4}));
    first.insert(first.end(), second.begin(), second.end());
    std::string name = file("multi.rk", first);
    for (const char* allow : {"no", "yes"}) {
        SCOPED_TRACE(allow);
        fillRam();
        loader->setProperty("allowMultiblock", PropertyValueList{allow});
        ASSERT_TRUE(loader->loadFile(name, false));
        // Two bytes and not four: the second block at 0x0200 stays out of memory whatever the
        // switch says.
        EXPECT_EQ(changedBytes(), 2);
        EXPECT_EQ(ram->getBuffer()[0x0100], 1);
    }
}

TEST_F(RkFileLoaderTest, StartedMultiBlockFileHandsTheRestToTheTapeAtTheSecondBlock)
{
    Bytes first = withSync(block(0x0100, 0x0101, {1, 2}, {0, 0, 0xE6, 0x11, 0x22, 0, 0}));
    Bytes second = withSync(block(0x0200, 0x0201, {3, 4}));
    // Offset 14: the two zeros after the checksum belong to the gap before the second block, and
    // the tape must start beyond them.
    const int secondAt = static_cast<int>(first.size());
    Bytes both = first;
    both.insert(both.end(), second.begin(), second.end());
    std::string name = file("multi.rk", both);

    // Not started, or the switch off: the tape is not touched.
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList{"yes"}));
    ASSERT_TRUE(loader->loadFile(name, false));
    EXPECT_FALSE(tape->isOpen());
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList{"no"}));
    ASSERT_TRUE(loader->loadFile(name, true));
    // The hand-over needs both the start and the switch, and each of these two loads lacks one of
    // them.
    EXPECT_FALSE(tape->isOpen());

    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList{"yes"}));
    ASSERT_TRUE(loader->loadFile(name, true));
    EXPECT_EQ(cpu->getPC(), 0x0100);
    ASSERT_TRUE(tape->isOpen());
    EXPECT_EQ(tape->getCurrentFile(), name);
    EXPECT_EQ(tape->getPos(), secondAt) << "at the second block's sync byte";
    EXPECT_EQ(tape->getFileName(), "") << "a later tape access asks again";
    EXPECT_EQ(tape->getMode(), "r");
    EXPECT_EQ(tape->readByte(), 0xE6);
    // The byte after the sync byte is the high half of the second block's start address, 0x0200.
    EXPECT_EQ(tape->readByte(), 0x02);

    // A single block leaves nothing to hand over.
    machine->reset();
    ASSERT_TRUE(loader->loadFile(file("one.rk", block(0x0300, 0x0300, {9})), true));
    EXPECT_FALSE(tape->isOpen());
    EXPECT_FALSE(loader->setProperty("tapeRedirector", PropertyValueList{"m.ram"})) << "not a redirector";
    // The refused name must not drop the redirector set by the configuration.
    EXPECT_EQ(loader->getTapeRedirector(), tape);
}

} // namespace
