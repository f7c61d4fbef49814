// The Specialist-MX running its real ROM from the shipped configuration: the
// Monitor's date prompt on the dark-blue screen and RAMFOS after it, a date
// typed through the keyboard layout, a program file as RAMFOS's first file
// and started from the command line or dropped, and the 1793 reading and
// writing sectors of a disk image.
#include <algorithm>
#include <fstream>
#include <map>

#include "SpecMachine.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/Ram.h"
#include "core/EmuCommand.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/FdImage.h"
#include "devices/FileLoader.h"

using namespace spectest;

namespace {

constexpr const char* mxRom = "specmx/specimx.rom";

class SpecMxMachine : public SpecFamilyMachine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            prepareWith({{mxRom, "spec/specimx.rom"}}, [] { return machinetest::specMxGlyphs(mxRom); }));
    }

    // Past the Monitor's date prompt into RAMFOS.
    void enterRamfos()
    {
        tap(HK_RETURN);
        runSeconds(1);
    }
    // The share of the picture's pixels in each colour.
    std::map<uint32_t, double> colourShares()
    {
        CrtFrame f = frame();
        std::map<uint32_t, double> shares;
        for (int i = 0; i < f.width * f.height; ++i)
            shares[f.pixels[i]] += 1.0 / (f.width * f.height);
        return shares;
    }
    // A program of the MX's own: a descriptor and its .i80 body.
    std::string writeProgram(const std::string& name, const std::string& descriptor, const std::vector<uint8_t>& body)
    {
        std::ofstream(dir / (name + ".mx")) << descriptor;
        std::ofstream(dir / (name + ".i80"), std::ios::binary)
            .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        return (dir / (name + ".mx")).string();
    }
};

// At 2000: colour register := C4 (bright red ink on dark red paper), the
// screen filled with F0, then a loop.
const std::vector<uint8_t> redScreen = {
    0x3E, 0xC4,       // MVI A,C4h
    0x32, 0xF8, 0xFF, // STA FFF8h
    0x21, 0x00, 0x90, // LXI H,9000h
    0x36, 0xF0,       // loop: MVI M,F0h
    0x23,             // INX H
    0x7C,             // MOV A,H
    0xFE, 0xC0,       // CPI C0h
    0xC2, 0x08, 0x20, // JNZ loop
    0xC3, 0x11, 0x20, // JMP $
};

} // namespace

TEST_F(SpecMxMachine, MonitorAsksForTheDateOnDarkBlueAndReturnEntersRamfos)
{
    start({"-specmx"});
    runSeconds(2);
    std::vector<std::string> lines = screenLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[1], "   " + drawn("V3.1/дата:")) << screenText();
    EXPECT_GT(colourShares()[0x0000C0], 0.6) << "the cold start's colour: paper dark blue";
    enterRamfos();
    std::string text = screenText();
    EXPECT_TRUE(contains(text, drawn("Специалист_MX\\RAMFOS\\"))) << text;
    EXPECT_TRUE(contains(text, "F1-COPY F2-DELETE F3-MLOAD F4-MSAVE F5-EDIT F6-DOS F7-DEBUG")) << text;
    EXPECT_TRUE(contains(text, "65467")) << text << "an empty RAM disk";
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMxMachine, DateTypedThroughTheLayoutIsEchoedAtThePrompt)
{
    start({"-specmx"});
    runSeconds(2);
    type("311299");
    runSeconds(0.5);
    std::vector<std::string> lines = screenLines();
    ASSERT_GT(lines.size(), 1u);
    EXPECT_EQ(lines[1], "   " + drawn("V3.1/дата:311299")) << screenText();
}

TEST_F(SpecMxMachine, ProgramLoadedWithoutAStartIsRamfosFirstFileAndSavedWithTheRamDisk)
{
    start({"-specmx"});
    runSeconds(1);
    std::vector<uint8_t> body(0x123);
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = static_cast<uint8_t>(i);
    ASSERT_TRUE(machine->getLoader()->loadFile(writeProgram("prog", "D400 D400\n", body), false));
    runSeconds(1);
    enterRamfos();
    std::string text = screenText();
    EXPECT_TRUE(contains(text, "PROGRAM  EXE")) << text;
    EXPECT_TRUE(contains(text, "D400,D522")) << text;
    EXPECT_TRUE(contains(text, "00291")) << text << "its length, decimal";
    EXPECT_TRUE(contains(text, "65144")) << text << "what is left: 65467 less the entry's 323 bytes";

    const std::string image = (dir / "disk.ram").string();
    recordingHost().fileDialogAnswers = {image};
    emulation->handleCommand(machine->getWindow(), CMD_SAVE_RAM_DISK);
    std::vector<uint8_t> saved = readBytes(image);
    ASSERT_EQ(saved.size(), 8u * 0x10000);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 3), (std::vector<uint8_t>{0xD3, 0xD3, 0xD3}));
    EXPECT_TRUE(std::equal(body.begin(), body.end(), saved.begin() + 30));
}

TEST_F(SpecMxMachine, ProgramNamedOnTheCommandLineRunsAndShowsItsScreen)
{
    const std::string descriptor = writeProgram("red", "2000 2000", redScreen);
    start({"-specmx", descriptor});
    auto* cpu = dynamic_cast<Cpu8080Compatible*>(machine->getCpu());
    ASSERT_NE(cpu, nullptr);
    EXPECT_EQ(cpu->getPC(), 0x2000);
    EXPECT_EQ(find<AddrSpaceMapper>("mapper")->getCurPage(), 1) << "the RAM page";
    runSeconds(0.5);
    std::map<uint32_t, double> shares = colourShares();
    EXPECT_NEAR(shares[0xFF0000] + shares[0xC00000], 384.0 * 256 / (417 * 288), 0.001);
    EXPECT_NEAR(shares[0xFF0000], shares[0xC00000], 0.001) << "half of each byte lit";
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(SpecMxMachine, ProgramDroppedOnTheWindowRunsFromRamfos)
{
    start({"-specmx"});
    runSeconds(2);
    enterRamfos();
    emulation->dropFile(machine->getWindow(), writeProgram("red", "2000 2000", redScreen));
    runSeconds(0.5);
    EXPECT_GT(colourShares()[0xFF0000], 0.3) << screenText();
    EXPECT_FALSE(contains(screenText(), "F1-COPY"));
}

TEST_F(SpecMxMachine, SectorsAreReadAndWrittenThroughThe1793IntoTheImage)
{
    // An image of the MX's geometry: 80 tracks, 2 sides, 5 sectors of 1024.
    constexpr int sectorSize = 1024;
    auto offsetOf = [](int track, int side, int sector) { return ((track * 2 + side) * 5 + sector - 1) * sectorSize; };
    std::vector<uint8_t> disk(819200);
    for (size_t i = 0; i < disk.size(); ++i)
        disk[i] = static_cast<uint8_t>(i / sectorSize * 7 + i);
    const std::filesystem::path image = dir / "disk.odi";
    std::ofstream(image, std::ios::binary).write(reinterpret_cast<const char*>(disk.data()), static_cast<std::streamsize>(disk.size()));

    // At 1000: drive 0, side 1, seek track 2, read sector 3 into 4000-43FF,
    // write it back, each byte plus one, as sector 4; then a loop.
    const std::vector<uint8_t> program = {
        0x3E, 0x01, 0x32, 0xF2, 0xFF, // MVI A,1; STA FFF2h (side 1)
        0xAF, 0x32, 0xF3, 0xFF,       // XRA A; STA FFF3h (drive 0)
        0x3E, 0x02, 0x32, 0xEB, 0xFF, // MVI A,2; STA FFEBh (data: track 2)
        0x3E, 0x10, 0x32, 0xE8, 0xFF, // MVI A,10h; STA FFE8h (seek)
        0x3E, 0x03, 0x32, 0xEA, 0xFF, // MVI A,3; STA FFEAh (sector 3)
        0x3E, 0x80, 0x32, 0xE8, 0xFF, // MVI A,80h; STA FFE8h (read sector)
        0x21, 0x00, 0x40,             // LXI H,4000h
        0x01, 0x00, 0x04,             // LXI B,0400h
        0x3A, 0xEB, 0xFF,             // read: LDA FFEBh
        0x77, 0x23, 0x0B,             // MOV M,A; INX H; DCX B
        0x78, 0xB1, 0xC2, 0x23, 0x10, // MOV A,B; ORA C; JNZ read
        0x3E, 0x04, 0x32, 0xEA, 0xFF, // MVI A,4; STA FFEAh (sector 4)
        0x3E, 0xA0, 0x32, 0xE8, 0xFF, // MVI A,A0h; STA FFE8h (write sector)
        0x21, 0x00, 0x40,             // LXI H,4000h
        0x01, 0x00, 0x04,             // LXI B,0400h
        0x7E, 0x3C, 0x32, 0xEB, 0xFF, // write: MOV A,M; INR A; STA FFEBh
        0x23, 0x0B,                   // INX H; DCX B
        0x78, 0xB1, 0xC2, 0x3E, 0x10, // MOV A,B; ORA C; JNZ write
        0xC3, 0x4A, 0x10,             // JMP $
    };
    ASSERT_EQ(program.size(), 0x4Du);
    start({"-specmx"});
    ASSERT_NE(machine->getDiskA(), nullptr);
    ASSERT_TRUE(machine->getDiskA()->openFile(image.string()));
    runSeconds(2);
    ASSERT_TRUE(machine->getLoader()->loadFile(writeProgram("disk", "1000 1000", program), true));
    runSeconds(0.5);

    const uint8_t* memory = find<Ram>("ram")->getBuffer();
    const int read = offsetOf(2, 1, 3), written = offsetOf(2, 1, 4);
    EXPECT_TRUE(std::equal(memory + 0x4000, memory + 0x4400, disk.begin() + read));
    std::vector<uint8_t> after = readBytes(image);
    ASSERT_EQ(after.size(), disk.size());
    for (int i = 0; i < sectorSize; ++i)
        ASSERT_EQ(after[written + i], static_cast<uint8_t>(disk[read + i] + 1)) << i;
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + written, disk.begin())) << "nothing else changed";
    EXPECT_TRUE(std::equal(after.begin() + written + sectorSize, after.end(), disk.begin() + written + sectorSize));
}

TEST_F(SpecMxMachine, MissingRomIsReportedWithWhereItWasLookedFor)
{
    std::filesystem::remove(dir / "spec" / "specimx.rom");
    start({"-specmx"});
    runSeconds(0.5);
    EXPECT_TRUE(contains(recordingHost().log(), (dir / "spec" / "specimx.rom").string())) << recordingHost().log();
    machine->draw();
}
