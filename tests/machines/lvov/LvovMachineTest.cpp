// The Lvov PK-01 running its real ROM from the shipped configuration: the
// clock and the waits of the shared RAM, BASIC typed through the keyboard
// layout and read off the picture, program files by drop and from the
// command line, a chain of tape files through the ROM's own load, a dump,
// and what the user is told when the ROM is missing.
#include <set>

#include "LvovMachine.h"
#include "bus/Ram.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "machines/lvov/LvovRenderer.h"

using namespace lvovtest;
using namespace machinetest;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes word(int value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// A machine-code tape file of data at start, entered at start.
Bytes tapeFile(int start, const Bytes& data)
{
    Bytes file = {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/', 0xD0, 'H', 'E', 'L', 'L', 'O', ' '};
    for (int value : {start, start + static_cast<int>(data.size()) - 1, start})
        for (uint8_t b : word(value))
            file.push_back(b);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

uint8_t low(int addr)
{
    return static_cast<uint8_t>(addr);
}

uint8_t high(int addr)
{
    return static_cast<uint8_t>(addr >> 8);
}

// Prints its text through the ROM's character output (F809, the character
// in C), then waits.
Bytes greeter(int start, const std::string& text)
{
    const int loop = start + 3, done = start + 16, message = start + 19;
    Bytes code = {0x21, low(message), high(message), // LXI H,message
                  0x7E,                              // loop: MOV A,M
                  0xB7,                              // ORA A
                  0xCA, low(done), high(done),       // JZ done
                  0x4F,                              // MOV C,A
                  0xCD, 0x09, 0xF8,                  // CALL F809
                  0x23,                              // INX H
                  0xC3, low(loop), high(loop),       // JMP loop
                  0xC3, low(done), high(done)};      // done: JMP done
    code.insert(code.end(), text.begin(), text.end());
    code.push_back(0);
    return code;
}

} // namespace

TEST_F(LvovMachine, ProcessorClockIsTwoMegahertzAndTheSharedRamWaits)
{
    startLvov();
    runSeconds(bootSeconds);
    auto* cpu = find<Cpu8080Compatible>("cpu");
    ASSERT_NE(cpu, nullptr);
    const int64_t divider = emulation->getFrequency() / 2000000;
    ASSERT_EQ(emulation->getFrequency() % 2000000, 0);
    EXPECT_EQ(cpu->getClockDivider(), divider);

    // One instruction a step outside a scheduler run: a NOP of the ROM (E26E)
    // costs its 4 clocks, a NOP in RAM 2 or 3 more, the ROM's IN D1 (E019)
    // one more for the port.
    auto clocksAt = [&](uint16_t pc) {
        cpu->setPC(pc);
        const uint64_t before = cpu->clock;
        cpu->runStep();
        return static_cast<int64_t>(cpu->clock - before) / divider;
    };
    EXPECT_EQ(clocksAt(0xE26E), 4);
    find<Ram>("ram")->getBuffer()[0x9000] = 0x00;
    std::set<int64_t> ramNops = {clocksAt(0x9000), clocksAt(0x9000)};
    EXPECT_EQ(ramNops, (std::set<int64_t>{6, 7}));
    EXPECT_EQ(clocksAt(0xE019), 11);
}

TEST_F(LvovMachine, BasicAnswersADirectCommandAndRunsAProgramLine)
{
    startLvov();
    runSeconds(bootSeconds);
    typeAsUser("PRINT 2+3\r");
    runSeconds(0.5);
    EXPECT_TRUE(showsLine("PRINT 2+3")) << screenText();
    EXPECT_TRUE(showsLine("5")) << screenText();

    typeAsUser("10 PRINT 6*7\r");
    typeAsUser("RUN\r");
    runSeconds(0.5);
    EXPECT_TRUE(showsLine("10 PRINT 6*7")) << screenText();
    EXPECT_TRUE(showsLine("42")) << screenText();
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(LvovMachine, CyrillicLettersAreTypedThroughTheLanguageKeys)
{
    // ж is KOI-7 76 under РУС; the Latin a after it 41, under ЛАТ again.
    startLvov();
    runSeconds(bootSeconds);
    typeAsUser("PRINT ASC(\"");
    EmuWindow* window = machine->getWindow();
    emulation->processKey(window, HK_NONE, true, 0x0436);
    runSeconds(0.08);
    emulation->processKey(window, HK_NONE, false, 0x0436);
    runSeconds(0.08);
    typeAsUser("\");ASC(\"a\")\r");
    runSeconds(0.5);
    EXPECT_TRUE(showsLine("118  65")) << screenText();
}

TEST_F(LvovMachine, ScreenIsTheRomsFourColours)
{
    // A blue border round a black screen, green text and a red cursor.
    startLvov();
    runSeconds(bootSeconds);
    const CrtFrame picture = frame();
    ASSERT_NE(picture.pixels, nullptr);
    const std::set<uint32_t> colours(picture.pixels, picture.pixels + picture.width * picture.height);
    EXPECT_EQ(colours, (std::set<uint32_t>{0x000000, 0x0000FF, 0x00FF00, 0xFF0000}));
    EXPECT_EQ(picture.pixels[0], 0x0000FFu);
    EXPECT_EQ(find<LvovRenderer>("renderer")->getPaletteReg(), 0x0F);
}

TEST_F(LvovMachine, ProgramDroppedOnTheWindowStartsAtThePrompt)
{
    const std::filesystem::path file = dir / "hello.lvt";
    writeBytes(file, tapeFile(0x9000, greeter(0x9000, "HELLO LVOV")));
    startLvov();
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), file.string());
    EXPECT_EQ(find<Cpu8080Compatible>("cpu")->getPC(), 0x9000);
    runSeconds(0.5);
    EXPECT_TRUE(shows("HELLO LVOV")) << screenText();
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(LvovMachine, ProgramNamedOnTheCommandLineChoosesTheMachineByExtension)
{
    const std::filesystem::path file = dir / "hello.lvt";
    writeBytes(file, tapeFile(0x9000, greeter(0x9000, "HELLO LVOV")));
    start({file.string()});
    EXPECT_EQ(machine->getName(), "lvov");
    runSeconds(0.5);
    EXPECT_TRUE(shows("HELLO LVOV")) << screenText();
}

TEST_F(LvovMachine, StartedFileLoadsTheNextFileOfItsChainThroughTheRom)
{
    // game.lvt calls the ROM's machine-code load (DD94), which reads the
    // next file of the chain through the tape hooks, and jumps into it.
    const Bytes loader = {0xCD, 0x94, 0xDD, 0xC3, 0x00, 0xA0}; // CALL DD94; JMP A000
    writeBytes(dir / "game.lvt", tapeFile(0x9000, loader));
    writeBytes(dir / "game.lv0", tapeFile(0xA000, greeter(0xA000, "SECOND PART")));
    startLvov();
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), (dir / "game.lvt").string());
    runSeconds(2);
    EXPECT_TRUE(shows("SECOND PART")) << screenText();
    EXPECT_TRUE(recordingHost().fileDialogAnswers.empty());
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(LvovMachine, BasicFileDroppedOnTheWindowRuns)
{
    // The program text as the ROM saves it: 10 PRINT 6*7.
    const Bytes text = {0x2D, 0x17, 0x0A, 0x00, 0x95, 0x20, 0x36, 0xC5, 0x37, 0x00, 0x00, 0x00};
    Bytes file = {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/', 0xD3, 'P', 'R', 'O', 'G', ' ', ' '};
    file.insert(file.end(), text.begin(), text.end());
    file.insert(file.end(), 7, 0);
    writeBytes(dir / "prog.lvt", file);
    startLvov();
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), (dir / "prog.lvt").string());
    runSeconds(1);
    EXPECT_TRUE(showsLine("42")) << screenText();
    typeAsUser("LIST\r");
    runSeconds(0.5);
    EXPECT_TRUE(showsLine("10 PRINT 6*7")) << screenText();
}

TEST_F(LvovMachine, DumpPutsBackMemoryScreenAndRegisters)
{
    startLvov();
    runSeconds(bootSeconds);
    typeAsUser("PRINT 2+3\r");
    runSeconds(0.5);
    // The state at the prompt, with the processor in a loop of its own.
    Bytes dump = {'L', 'V', 'O', 'V', '/', 'D', 'U', 'M', 'P', '/', '2', '.', '0', '/', 'H', '+', 0};
    const uint8_t* ram = find<Ram>("ram")->getBuffer();
    dump.insert(dump.end(), ram, ram + 0xC000);
    const Bytes rom = readBytes(dir / "lvov" / "lviv.bin");
    dump.insert(dump.end(), rom.begin(), rom.end());
    const uint8_t* video = find<Ram>("videoRam")->getBuffer();
    dump.insert(dump.end(), video, video + 0x4000);
    Bytes ports(256, 0);
    ports[0xC3] = 0x88;
    ports[0xC1] = 0x0F;
    ports[0xC2] = 0x02;
    ports[0xD3] = 0x8A;
    dump.insert(dump.end(), ports.begin(), ports.end());
    dump[17 + 0x9000] = 0xC3; // 9000: JMP 9000
    dump[17 + 0x9001] = 0x00;
    dump[17 + 0x9002] = 0x90;
    const Bytes registers = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x47, 0x99, 0xBF, 0x00, 0x90};
    dump.insert(dump.end(), registers.begin(), registers.end());
    ASSERT_EQ(dump.size(), 82205u);
    writeBytes(dir / "state.sav", dump);
    Bytes cut(dump.begin(), dump.end() - 1);
    writeBytes(dir / "cut.sav", cut);

    machine->reset();
    runSeconds(1);
    emulation->dropFile(machine->getWindow(), (dir / "cut.sav").string());
    EXPECT_EQ(recordingHost().log(), "Error loading file: " + (dir / "cut.sav").string() + "\n");
    emulation->dropFile(machine->getWindow(), (dir / "state.sav").string());
    auto* cpu = find<Cpu8080Compatible>("cpu");
    EXPECT_EQ(cpu->getBC(), 0x1234);
    EXPECT_EQ(cpu->getHL(), 0x9ABC);
    EXPECT_EQ(cpu->getSP(), 0xBF99);
    runSeconds(0.2);
    EXPECT_EQ(cpu->getPC(), 0x9000);
    EXPECT_EQ(cpu->getDE(), 0x5678);
    EXPECT_TRUE(showsLine("PRINT 2+3")) << screenText();
    EXPECT_TRUE(showsLine("5")) << screenText();
}

TEST_F(LvovMachine, MissingRomIsReportedWithWhereItWasLookedFor)
{
    std::filesystem::remove(dir / "lvov" / "lviv.bin");
    startLvov();
    runSeconds(0.5);
    const std::string log = recordingHost().log();
    EXPECT_TRUE(contains(log, (dir / "lvov" / "lviv.bin").string())) << log;
    machine->draw();
    // Without its ROM the loader starts nothing at the ROM's addresses.
    recordingHost().clear();
    writeBytes(dir / "hello.lvt", tapeFile(0x9000, greeter(0x9000, "HELLO")));
    emulation->dropFile(machine->getWindow(), (dir / "hello.lvt").string());
    EXPECT_TRUE(contains(recordingHost().log(), "it needs the ROM lviv.bin")) << recordingHost().log();
}
