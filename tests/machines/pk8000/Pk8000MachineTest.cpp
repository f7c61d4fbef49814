// The PK8000 from its shipped configuration on the real ROM: BASIC answers a
// typed command on the screen, its tape commands save and load CAS files
// through the hooks, the loader puts BASIC programs and ERIC.cas into memory
// from the command line, by dropping and through BLOAD, and the memory
// windows switch their pages as port 80 says.
#include <algorithm>
#include <filesystem>

#include "Pk8000CasFiles.h"
#include "Pk8000Machine.h"
#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "cpu/Cpu.h"
#include "devices/TapeRedirector.h"
#include "machines/pk8000/Pk8000Renderer.h"

using namespace pk8000test;

namespace {

constexpr double bootSeconds = 3.0;

// 10 PRINT 6*7 as BASIC stores it: the link to the next line, the line
// number, PRINT, " 6", the token of "*", "7", the line's end, the zero link.
const Bytes printSixTimesSeven = {0x0B, 0x40, 0x0A, 0x00, 0x95, 0x20, 0x36, 0xA6, 0x37, 0x00, 0x00, 0x00};

// The screen of a mode-2 program whose names are character codes, read with
// the glyphs of its own pattern table.
std::string graphicsText(Pk8000Renderer* renderer, const Ram* bank)
{
    machinetest::GlyphSet glyphs;
    const uint8_t* patterns = bank->getBuffer() + renderer->getGrBufBase();
    glyphs.bytes.assign(patterns, patterns + 2048);
    return machinetest::joinedLines(machinetest::readFrameText(renderer->getFrame(), glyphs));
}

class Pk8000Basic : public Pk8000Machine {
protected:
    void boot(std::vector<std::string> args = {})
    {
        args.insert(args.begin(), "-pk8000");
        start(args);
        runSeconds(bootSeconds);
    }
    std::filesystem::path writeFile(const std::string& name, const Bytes& bytes)
    {
        writeBytes(dir / name, bytes);
        return dir / name;
    }
    // ERIC's title, read off the frame; empty unless the game is in mode 2.
    std::string ericTitle()
    {
        auto* renderer = dynamic_cast<Pk8000Renderer*>(machine->getRenderer());
        if (!renderer || renderer->getMode() != 2)
            return std::string();
        return graphicsText(renderer, find<Ram>("ram" + std::to_string(renderer->getScreenBank())));
    }
};

TEST_F(Pk8000Basic, ATypedCommandIsAnsweredOnTheScreen)
{
    boot();
    type("PRINT 2+2\r");
    runSeconds(0.5);
    std::vector<std::string> lines = screenLines();
    auto command = std::find(lines.begin(), lines.end(), "PRINT 2+2");
    ASSERT_NE(command, lines.end()) << screenText();
    ASSERT_LT(command + 2, lines.end());
    EXPECT_EQ(command[1], "4") << screenText();
    EXPECT_EQ(command[2], "Ok");
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(Pk8000Basic, CsaveWritesACasFileThatCloadReadsBack)
{
    boot();
    const std::filesystem::path file = dir / "saved.cas";
    type("10 PRINT 6*7\r");
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("CSAVE\"PROG\"\r");
    runSeconds(1.5); // the ROM waits a while after the data
    EXPECT_EQ(recordingHost().fileDialogCalls(), 1);
    EXPECT_FALSE(find<TapeRedirector>("tapeOut")->isOpen()) << "closed at the end of the transfer";

    // The header block (the BASIC type ten times and the name), then the
    // text right behind it, as the ROM wrote them, and the ROM's trailing zeros.
    const Bytes expected = casBasic(printSixTimesSeven);
    Bytes saved = readBytes(file);
    ASSERT_GT(saved.size(), expected.size());
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_TRUE(std::all_of(saved.begin() + static_cast<long>(expected.size()), saved.end(),
                            [](uint8_t b) { return b == 0; }));

    type("NEW\r");
    recordingHost().fileDialogAnswers.push_back(file.string());
    type("CLOAD\"PROG\"\r");
    runSeconds(0.5);
    EXPECT_EQ(recordingHost().fileDialogCalls(), 2);
    type("RUN\r");
    runSeconds(0.5);
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "Found:PROG")) << text;
    EXPECT_TRUE(contains(text, "\n42\n")) << text;
}

TEST_F(Pk8000Basic, ABasicFileRunsWhenDroppedAndOnlyLoadsWithL)
{
    const std::filesystem::path file = writeFile("prog.cas", casBasic(printSixTimesSeven));
    boot({"-l", file.string()});
    EXPECT_FALSE(contains(screenText(), "42")) << "loaded, not run\n" << screenText();
    type("LIST\r");
    runSeconds(0.5);
    EXPECT_TRUE(contains(screenText(), "\n10 PRINT 6*7\n")) << screenText();

    emulation->dropFile(machine->getWindow(), file.string());
    runSeconds(0.5);
    EXPECT_TRUE(contains(screenText(), "\nRUN\n42\n")) << "RUN typed for it\n" << screenText();
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(Pk8000Basic, EricShowsItsTitleFromTheCommandLineByDroppingAndThroughBload)
{
    if (!machinetest::haveTestData({"pk8000/ERIC.cas"}))
        GTEST_SKIP() << "ERIC.cas not found";
    const std::string eric = testData("ERIC.cas").string();
    for (const char* way : {"command line", "dropped", "BLOAD"}) {
        SCOPED_TRACE(way);
        const std::string how = way;
        if (how == "command line") {
            boot({eric});
        } else {
            boot();
            if (how == "dropped") {
                emulation->dropFile(machine->getWindow(), eric);
            } else {
                recordingHost().fileDialogAnswers.push_back(eric);
                type("BLOAD\"ERIC\",R\r");
            }
        }
        runSeconds(2);
        std::string title = ericTitle();
        EXPECT_TRUE(contains(title, "ERIC")) << title;
        EXPECT_TRUE(contains(title, "AND THE FLOATERS")) << title;
        EXPECT_EQ(recordingHost().log(), "");
        tearDown();
        ASSERT_NO_FATAL_FAILURE(SetUp());
    }
}

TEST_F(Pk8000Basic, Port80SwitchesThePagesOfTheFourWindows)
{
    boot();
    AddrSpace* bus = find<AddrSpace>("addrSpace");
    AddrSpace* io = find<AddrSpace>("ioAddrSpace");
    const Rom* rom = find<Rom>("rom");
    ASSERT_TRUE(bus && io && rom && rom->getBuffer());
    EXPECT_EQ(io->readByte(0x80), 0xFC) << "ROM in window 0, RAM in 1-3 at the prompt";
    Ram* banks[4];
    for (int w = 0; w < 4; ++w) {
        banks[w] = find<Ram>("ram" + std::to_string(w));
        ASSERT_NE(banks[w], nullptr);
    }
    // Bytes of each bank that the test marks and gives back afterwards.
    const int offset = 0x2123;
    uint8_t kept[4][2];
    for (int w = 0; w < 4; ++w) {
        std::copy(banks[w]->getBuffer() + offset, banks[w]->getBuffer() + offset + 2, kept[w]);
        banks[w]->getBuffer()[offset] = static_cast<uint8_t>(0x50 + w);
    }
    // 0xE4 gives window i page i; 0x1B the other way round.
    for (uint8_t portA : {0xE4, 0x1B}) {
        io->writeByte(0x80, portA);
        for (int w = 0; w < 4; ++w) {
            const int page = (portA >> (2 * w)) & 3;
            SCOPED_TRACE(testing::Message() << "port 80 = " << std::hex << int(portA) << ", window " << w);
            const int addr = w * 0x4000 + offset;
            const uint8_t expected = page == 3 ? 0x50 + w : page == 0 && w == 0 ? rom->getBuffer()[offset] : 0xFF;
            EXPECT_EQ(bus->readByte(addr), expected);
            bus->writeByte(addr + 1, 0x77);
            EXPECT_EQ(banks[w]->getBuffer()[offset + 1], 0x77) << "writes reach the bank in every page";
            // What the wait states see of an opcode fetched there.
            const int* tags = bus->directReadTags();
            if (page == 3 || (page == 0 && w == 0)) {
                EXPECT_EQ(tags[addr >> 8], page == 3 ? 1 : 0) << "RAM carries tag 1, the ROM none";
            }
        }
    }
    io->writeByte(0x80, 0xFC);
    for (int w = 0; w < 4; ++w)
        std::copy(kept[w], kept[w] + 2, banks[w]->getBuffer() + offset);
    runSeconds(0.2);
    type("PRINT 1\r");
    runSeconds(0.5);
    EXPECT_TRUE(contains(screenText(), "\nPRINT 1\n1\n")) << "BASIC went on\n" << screenText();
}

} // namespace
