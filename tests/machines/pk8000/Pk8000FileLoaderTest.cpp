// The CAS loader on small files of each form: a program image with its data
// block right behind the header or padded, the F6D0 wrapper, a BASIC program
// copied along its line links; the files it refuses, memory untouched; the
// rest of a multi-block file handed to the tape.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Pk8000CasFiles.h"
#include "Pk8000Machine.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "machines/MiniMachine.h"
#include "machines/pk8000/Pk8000FileLoader.h"
#include "support/RecordingHost.h"

using namespace machinetest;
using namespace pk8000test;

namespace {

// BASIC's command loop, where the loader leaves the processor.
constexpr int commandLoop = 0x030D;
// Stops the processor at the command loop's address, so the program counter stays there for the
// tests to read.
constexpr uint8_t hlt = 0x76;

// 10 PRINT "A": the line, then the zero link.
Bytes printLine()
{
    // The text goes to 4001, so the link 400A is the address of the two zero bytes at its end: 9
    // bytes of line from 4001 to 4009. Then come the line number 000A, the PRINT token 91, the
    // quoted letter and the line's closing 0.
    return {0x0A, 0x40, 0x0A, 0x00, 0x91, 0x22, 0x41, 0x22, 0x00, 0x00, 0x00};
}

// The members are initialized in the order they are declared, so m must stay first: the pointers
// below it are looked up in the machine it builds.
class Pk8000Loader : public testing::Test {
protected:
    // The warm-up runs NOPs from 0 into a HLT where BASIC's command loop is.
    MiniMachine m{"Ram ram = 0x10000\n"
                  "AddrSpace bus\n"
                  "bus.range = &ram, 0, 0xFFFF\n"
                  "Cpu8080 cpu\n"
                  "cpu.frequency = 2500000\n"
                  "cpu.addrSpace = &bus\n"
                  "TapeRedirector tape\n"
                  "tape.mode = r\n"
                  "Pk8000FileLoader loader\n"
                  "loader.addrSpace = &bus\n"
                  "loader.skipTicks = 1000\n"
                  "loader.tapeRedirector = &tape\n"};
    Pk8000FileLoader* loader = m.find<Pk8000FileLoader>("loader");
    Cpu8080Compatible* cpu = m.find<Cpu8080Compatible>("cpu");
    uint8_t* ram = m.find<Ram>("ram")->getBuffer();

    void SetUp() override
    {
        ASSERT_TRUE(loader && cpu);
        ram[commandLoop] = hlt;
    }
    // Loads the bytes by way of a scratch file, as the loader takes a file name. The log is
    // cleared first, so what a test reads from it belongs to this load alone. Returns what the
    // loader returned.
    bool load(const Bytes& file, bool run)
    {
        recordingHost().clear();
        return loader->loadFile(m.scratch.writeBytes("file.cas", file), run);
    }
    // Reads a word low byte first, as the 8080 stores it.
    uint16_t word(int addr) const { return static_cast<uint16_t>(ram[addr] | ram[addr + 1] << 8); }
};

// The header takes 8 + 10 + 6 = 24 bytes, so the data block's marker is at 24, or at 32 after 8
// bytes of padding. Both forms must give the same memory and the same start.
TEST_F(Pk8000Loader, AnImageLoadsTheSameWithItsDataBlockPaddedOrNot)
{
    for (bool padded : {false, true}) {
        SCOPED_TRACE(padded ? "padded" : "right behind the header");
        std::fill(ram + 0x5000, ram + 0x5010, 0);
        // A value no load leaves here, to tell a plain load, which keeps it, from a started one,
        // which clears it.
        ram[0x4000] = ram[0x4001] = 0xAA;
        cpu->setPC(0x1234);
        Bytes file = casImage(0x5000, 0x5001, {1, 2, 3, 4}, padded);
        EXPECT_EQ(file[24] == 0x1F, !padded);
        ASSERT_TRUE(load(file, false));
        EXPECT_EQ(Bytes(ram + 0x5000, ram + 0x5005), (Bytes{1, 2, 3, 4, 0}));
        EXPECT_EQ(cpu->getPC(), 0x1234) << "not started";
        EXPECT_EQ(word(0x4000), 0xAAAA);

        std::fill(ram + 0x5000, ram + 0x5010, 0);
        ASSERT_TRUE(load(file, true));
        EXPECT_EQ(Bytes(ram + 0x5000, ram + 0x5004), (Bytes{1, 2, 3, 4}));
        EXPECT_EQ(cpu->getPC(), 0x5001) << "started";
        EXPECT_EQ(word(0x4000), 0) << "BASIC's program area emptied for the reset";
        EXPECT_EQ(recordingHost().log(), "");
    }
}

TEST_F(Pk8000Loader, AProgramStartsWithInterruptsEnabledAsBasicRunsThem)
{
    // The warm-up ends in a stretch with interrupts disabled, as in BASIC's
    // frame-interrupt handler; the machine runs on until they are enabled.
    const Bytes code = {0xF3,              // DI
                        0x01, 0x00, 0x02,  // LXI B,0200
                        0x0B,              // DCX B
                        0x78,              // MOV A,B
                        0xB1,              // ORA C
                        0xC2, 0x04, 0x00,  // JNZ 0004
                        0xFB,              // EI
                        0x76};             // HLT
    // DCX sets no flags, so the loop ORs B into C to test the pair. Its 512 rounds of 24 clocks
    // keep interrupts disabled for about 12300 clocks, or 4.9 ms at 2.5 MHz.
    std::copy(code.begin(), code.end(), ram);
    ASSERT_TRUE(load(casImage(0x5000, 0x5002, {1, 2, 3}), true));
    EXPECT_TRUE(cpu->getInte());
    EXPECT_EQ(cpu->getPC(), 0x5002);
    ASSERT_TRUE(load(casBasic(printLine()), false));
    EXPECT_TRUE(cpu->getInte());
    EXPECT_EQ(cpu->getPC(), commandLoop);
}

// An image whose load address is F6D0 is only a carrier: the real load address, length and start
// are its last six bytes, and the real data follows it in the file.
TEST_F(Pk8000Loader, TheF6D0WrapperCarriesTheRealImage)
{
    // The block is 6F bytes from its marker: 8 of marker and 6 of addresses, the 14 taken off
    // here, then 97 bytes of filler. Its parameters at 69-6E therefore end the block, and the
    // bytes appended below start at 6F.
    Bytes file = casImage(0xF6D0, 0x2700, Bytes(0x6F - 14, 0xEE));
    const int data = 24;
    file[data + 0x69] = 0x00, file[data + 0x6A] = 0x60; // load 6000
    file[data + 0x6B] = 0x03, file[data + 0x6C] = 0x00; // 3 bytes
    file[data + 0x6D] = 0x02, file[data + 0x6E] = 0x60; // start 6002
    append(file, {9, 8, 7});
    ASSERT_TRUE(load(file, true));
    EXPECT_EQ(Bytes(ram + 0x6000, ram + 0x6004), (Bytes{9, 8, 7, 0}));
    EXPECT_EQ(cpu->getPC(), 0x6002);
    EXPECT_EQ(ram[0xF6D0], 0) << "the wrapper itself is not written";

    // The parameters still claim 3 bytes, but 2 are left.
    file.pop_back();
    EXPECT_FALSE(load(file, true)) << "one byte short of its length";
    // One filler byte less ends the block at 6D, so the high byte of the start address is absent.
    Bytes params = casImage(0xF6D0, 0, Bytes(0x6F - 14 - 1, 0));
    EXPECT_FALSE(load(params, false)) << "too short for its real parameters";
}

// Checks the parser alone on a real file, which is skipped where the test data is absent. The
// results are the real image's, not the wrapper's F6D0, and bytes is an offset into the file: with
// the length added it must reach the file's end exactly.
TEST_F(Pk8000Loader, EricIsAWrapperOfTheWholeRestOfTheFile)
{
    if (!haveTestData({"pk8000/ERIC.cas"}))
        GTEST_SKIP() << "ERIC.cas not found";
    std::vector<uint8_t> file = readBytes(testData("ERIC.cas"));
    Pk8000FileLoader::CasFile cas;
    ASSERT_TRUE(Pk8000FileLoader::parseCas(file.data(), static_cast<int>(file.size()), cas)) << cas.error;
    EXPECT_EQ(cas.kind, Pk8000FileLoader::KIND_IMAGE);
    EXPECT_EQ(cas.dataBlock, 32);
    EXPECT_EQ(cas.load, 0x4000);
    EXPECT_EQ(cas.length, 0x2700);
    EXPECT_EQ(cas.start, 0x4004);
    EXPECT_EQ(cas.bytes + cas.length, static_cast<int>(file.size()));
}

// BASIC's text lies at 4001 behind a zero byte at 4000. Its 11 bytes end at 400B, and the three
// pointers are set to that address plus 101, 410C. To run the program the loader types RUN and
// Return into the keyboard buffer, which leaves the interpreter to start it.
TEST_F(Pk8000Loader, ABasicProgramIsCopiedAlongItsLineLinks)
{
    // What follows the zero link is not the program.
    Bytes text = printLine();
    append(text, {0xFF, 0xFF, 0xFF});
    for (bool run : {false, true}) {
        SCOPED_TRACE(run ? "run" : "without run");
        std::fill(ram + 0x4000, ram + 0x4020, 0xEE);
        // Equal pointers mean an empty buffer. Four typed characters move the one at FA2A from
        // FB85 to FB89, while without run it stays.
        ram[0xFA2C] = 0x85, ram[0xFA2D] = 0xFB; // the keyboard buffer's pointers
        ram[0xFA2A] = 0x85, ram[0xFA2B] = 0xFB;
        std::fill(ram + 0xFB85, ram + 0xFB8A, 0);
        ASSERT_TRUE(load(casBasic(text), run));
        EXPECT_EQ(ram[0x4000], 0);
        EXPECT_EQ(Bytes(ram + 0x4001, ram + 0x400C), Bytes(text.begin(), text.begin() + 11));
        EXPECT_EQ(ram[0x400C], 0xEE) << "the copy stops after the zero link";
        for (int pointer : {0xF930, 0xF932, 0xF934})
            EXPECT_EQ(word(pointer), 0x400B + 0x101);
        EXPECT_EQ(cpu->getPC(), commandLoop) << "in the interpreter";
        if (run) {
            EXPECT_EQ(Bytes(ram + 0xFB85, ram + 0xFB89), (Bytes{'R', 'U', 'N', '\r'}));
            EXPECT_EQ(word(0xFA2A), 0xFB89);
        } else {
            EXPECT_EQ(ram[0xFB85], 0) << "nothing typed";
            EXPECT_EQ(word(0xFA2A), 0xFB85);
        }
    }
}

// The room from 4000 to EEFE includes the zero byte at 4000, so a text of the largest accepted
// size still loses its last byte. The pointers follow the last byte copied: EEFE + 101 = EFFF.
TEST_F(Pk8000Loader, BasicTextWithoutAnEndStopsAtTheEndOfItsRoom)
{
    // Links that never come round fill BASIC's room to EEFE, and no further.
    ram[0xEEFF] = 0x5A;
    ASSERT_TRUE(load(casBasic(Bytes(Pk8000FileLoader::basicTextLimit, 0xFF)), false));
    EXPECT_EQ(ram[0xEEFE], 0xFF);
    EXPECT_EQ(ram[0xEEFF], 0x5A);
    EXPECT_EQ(word(0xF930), 0xEFFF);

    // The link names 4009, but the seven bytes end at 4007. The copy stops with the file and the
    // pointers count from there, giving 4108.
    ASSERT_TRUE(load(casBasic({0x09, 0x40, 0x0A, 0x00, 0x41, 0x42, 0x43}), false));
    EXPECT_EQ(word(0xF930), 0x4007 + 0x101) << "a text that ends before its link";
}

// Every file is loaded with run set, so a refusal must come before the reset too, as that would
// clear the word at 4000.
TEST_F(Pk8000Loader, RefusedFilesLeaveMemoryAsItWasAndSayWhy)
{
    Bytes longer = casImage(0x5000, 0x5000, {1, 2, 3, 4, 5, 6, 7, 8});
    Bytes noDataMarker = casImage(0x5000, 0x5000, {1, 2});
    // The loader then looks at offset 32, where this file has its load address.
    noDataMarker[24] = 0x1E; // taken as padding: no marker at 32
    Bytes shortPadding = casHeader(0xD0, true);
    append(shortPadding, Bytes(6, 0)); // an image block of no byte after the padding
    Bytes shortImage = casImage(0x5000, 0x5000, {1, 2, 3});
    shortImage.pop_back();
    Bytes noMarker = casImage(0x5000, 0x5000, {1, 2, 3});
    noMarker[0] = 0;
    const struct {
        const char* name;
        Bytes file;
        const char* reason;
    } cases[] = {
        {"38 bytes", Bytes(longer.begin(), longer.begin() + 38), "not a CAS file"},
        {"no marker", noMarker, "not a CAS file"},
        {"no data block", noDataMarker, "no data block"},
        {"a short block after padding", shortPadding, "shorter than its header claims"},
        {"shorter than its header", shortImage, "shorter than its header claims"},
        {"BASIC too long", casBasic(Bytes(Pk8000FileLoader::basicTextLimit + 1, 0)), "longer than BASIC's 44799 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This also overwrites the HLT from SetUp, which does no harm as a refused file must not
        // run the machine.
        std::fill(ram, ram + 0x10000, 0x5A);
        EXPECT_FALSE(load(c.file, true));
        EXPECT_TRUE(std::all_of(ram, ram + 0x10000, [](uint8_t b) { return b == 0x5A; }));
        EXPECT_NE(recordingHost().log().find(c.reason), std::string::npos) << recordingHost().log();
    }
    EXPECT_FALSE(loader->loadFile(m.scratch.file("no-such.cas"), true));
}

// A file of type EA counts as handled: the loader returns true and leaves only a message in the
// log, even when asked to run it.
TEST_F(Pk8000Loader, AnAsciiFileLoadsNothing)
{
    std::fill(ram + 0x4000, ram + 0x4002, 0x5A);
    Bytes ascii = casHeader(0xEA, false);
    append(ascii, Bytes(16, 'A'));
    EXPECT_TRUE(load(ascii, true));
    EXPECT_EQ(word(0x4000), 0x5A5A) << "nothing reset, nothing written";
    EXPECT_NE(recordingHost().log().find("nothing loaded"), std::string::npos) << recordingHost().log();
}

TEST_F(Pk8000Loader, TheRestOfAMultiBlockFileGoesOnThroughTheTape)
{
    Bytes file = casImage(0x5000, 0x5000, {1, 2, 3});
    // The first image takes 24 + 8 + 6 + 3 = 41 bytes, so this is the offset of the second
    // header's marker, where the tape has to go on.
    const int next = static_cast<int>(file.size());
    Bytes second = casImage(0x6000, 0x6000, {4});
    append(file, second);
    TapeRedirector* tape = m.find<TapeRedirector>("tape");

    // The tape is opened only when multi-block files are allowed and the program is started. The
    // first two loads each lack one of these, and they come first so that the tape is still closed
    // when it is checked.
    ASSERT_TRUE(load(file, true));
    EXPECT_FALSE(tape->isOpen()) << "multi-block files not allowed";
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList("yes")));
    ASSERT_TRUE(load(file, false));
    EXPECT_FALSE(tape->isOpen()) << "not started";
    ASSERT_TRUE(load(file, true));
    ASSERT_TRUE(tape->isOpen());
    EXPECT_EQ(tape->getPos(), next) << "right after the image's bytes";
    EXPECT_EQ(tape->getFileName(), "") << "a later tape access asks again";
    EXPECT_EQ(ram[0x6000], 0) << "only the first block is loaded";
}

} // namespace
