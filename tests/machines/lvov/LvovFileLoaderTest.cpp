// The Lvov loader on small crafted files in a machine of a few parts: RAM
// over the whole bus with the ROM's bytes the loader relies on put in place,
// the video RAM, both 8255s with their circuits on an I/O bus, an 8080 and a
// tape redirector. What each format loads, where a started program is left,
// the chain handed to the tape, and what is refused with memory untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"
#include "machines/MiniMachine.h"
#include "machines/lvov/LvovFileLoader.h"
#include "machines/lvov/LvovKeyboard.h"
#include "machines/lvov/LvovRenderer.h"
#include "support/RecordingHost.h"

using namespace machinetest;

namespace {

using Bytes = std::vector<uint8_t>;

// RAM is filled with this value before each test, so a byte that still holds it was most likely
// not written.
constexpr uint8_t untouched = 0x5A;
const Bytes casMarker = {0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74};

// The first argument is taken by value and extended, so the caller's own bytes stay as they are
// and calls can be nested.
Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Low byte first, as the 8080 keeps words: 172D becomes 2D 17. Anything above 16 bits is dropped.
Bytes word(int value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// A tape file: signature, type, name, body.
Bytes tapeFile(uint8_t type, const Bytes& body)
{
    // Sixteen bytes come before the body: nine of signature, the type at offset 9 and a name of
    // six characters padded with spaces.
    Bytes file = {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/', type, 'G', 'A', 'M', 'E', ' ', ' '};
    return cat(file, body);
}

// A machine-code body: start, end, entry, the bytes.
Bytes machineCode(int start, int end, int entry, const Bytes& data)
{
    // The end address is inclusive, so 8000-80FF calls for 256 bytes. The data is not checked
    // against the addresses, which lets the tests build bodies that are too short.
    return cat(cat(cat(word(start), word(end)), word(entry)), data);
}

Bytes pattern(int count)
{
    Bytes bytes(static_cast<size_t>(count));
    // Since 7 is odd, no value repeats within 256 bytes, so a block loaded at a shifted place
    // would not compare equal.
    for (int i = 0; i < count; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + 3);
    return bytes;
}

// A CAS file: the header block (type ten times, a name), padding to the body
// block's marker at bodyMarker, the body.
Bytes casFile(uint8_t type, int bodyMarker, const Bytes& body)
{
    // Marker, types and name take 8 + 10 + 6 = 24 bytes. A bodyMarker of 24 therefore adds no
    // padding and 32 adds eight zeros; a smaller one would cut the name off.
    Bytes file = cat(casMarker, Bytes(10, type));
    file = cat(file, {'G', 'A', 'M', 'E', ' ', ' '});
    file.resize(static_cast<size_t>(bodyMarker), 0);
    return cat(cat(file, casMarker), body);
}

// The parts follow each other without gaps: memory at 17, video at 65553, ports at 81937 and
// registers at 82193. Twelve register bytes bring a complete dump to 82205 bytes.
constexpr int dumpMemory = 17, dumpVideo = dumpMemory + 0x10000, dumpPorts = dumpVideo + 0x4000,
              dumpRegisters = dumpPorts + 256;

Bytes dumpFile(int size)
{
    Bytes file(static_cast<size_t>(size), 0);
    // The array also holds a terminating zero, so the copy stops after the 16 characters. The size
    // has to be at least that.
    const char signature[] = "LVOV/DUMP/2.0/H+";
    std::copy(signature, signature + 16, file.begin());
    return file;
}

class LvovFileLoaderTest : public testing::Test {
protected:
    // This member has to stay above the pointers below: members are initialised in the order of
    // declaration, and their initialisers search this machine. The system 8255 answers at ports
    // C0-C3 and the keyboard one at D0-D3, which the port tests and the dump offsets rely on.
    MiniMachine m{"LvovCore core\n"
                  "Ram ram = 0x10000\n"
                  "Ram videoRam = 0x4000\n"
                  "AddrSpace mainSpace\n"
                  "mainSpace.range = &ram, 0x0000, 0xFFFF\n"
                  "LvovRenderer renderer\n"
                  "renderer.screenMemory = &videoRam\n"
                  "LvovKeyboard keyboard\n"
                  "Ppi8255 systemPpi\n"
                  "LvovPpi8255Circuit1 systemCircuit\n"
                  "systemCircuit.renderer = &renderer\n"
                  "systemPpi.circuit = &systemCircuit\n"
                  "Ppi8255 keyboardPpi\n"
                  "LvovPpi8255Circuit2 keyboardCircuit\n"
                  "keyboardCircuit.lvovKeyboard = &keyboard\n"
                  "keyboardPpi.circuit = &keyboardCircuit\n"
                  "AddrSpace ioSpace\n"
                  "ioSpace.range = &systemPpi, 0xC0, 0xC3\n"
                  "ioSpace.range = &keyboardPpi, 0xD0, 0xD3\n"
                  "Cpu8080 cpu\n"
                  "cpu.frequency = 2000000\n"
                  "cpu.startAddr = 0x0100\n"
                  "cpu.addrSpace = &mainSpace\n"
                  "cpu.ioAddrSpace = &ioSpace\n"
                  "cpu.core = &core\n"
                  "TapeRedirector tape\n"
                  "tape.mode = r\n"
                  "LvovFileLoader loader\n"
                  "loader.addrSpace = &mainSpace\n"
                  "loader.videoAddrSpace = &videoRam\n"
                  "loader.ioAddrSpace = &ioSpace\n"
                  "loader.tapeRedirector = &tape\n"
                  "loader.skipTicks = 100\n"};
    uint8_t* memory = nullptr;
    uint8_t* video = nullptr;
    LvovFileLoader* loader = m.find<LvovFileLoader>("loader");
    Cpu8080Compatible* cpu = m.find<Cpu8080Compatible>("cpu");
    TapeRedirector* tape = m.find<TapeRedirector>("tape");
    AddressableDevice* io = m.find<AddressableDevice>("ioSpace");

    void SetUp() override
    {
        // The parts are checked before use, and the empty log then shows that the configuration
        // was taken without a complaint.
        ASSERT_TRUE(loader && cpu && tape && io) << recordingHost().log();
        ASSERT_EQ(recordingHost().log(), "");
        memory = m.find<Ram>("ram")->getBuffer();
        video = m.find<Ram>("videoRam")->getBuffer();
        std::fill(memory, memory + 0x10000, untouched);
        // The warm-up runs NOPs from the start address on.
        std::fill(memory + 0x100, memory + 0x200, 0);
        // Has to come after the fills, which would overwrite these bytes.
        putRomBytes();
        // The BASIC's program text starts at 1723, as after the ROM's reset.
        memory[0x0243] = 0x23;
        memory[0x0244] = 0x17;
    }

    void putRomBytes()
    {
        // The bytes come from the loader's own table, so the test's memory keeps matching what the
        // loader compares when the table changes.
        for (int i = 0; i < LvovFileLoader::romPlaceCount; ++i) {
            const LvovFileLoader::RomPlace& place = LvovFileLoader::romPlaces[i];
            std::copy(place.bytes, place.bytes + place.count, memory + place.addr);
        }
    }

    bool load(const std::string& name, const Bytes& file, bool run)
    {
        // The file is first written to the scratch directory under the given name. The name
        // matters, as the chain tests expect game.lvt to lead to game.lv0.
        return loader->loadFile(m.scratch.writeBytes(name, file), run);
    }

    // Returns a copy, so it does not change with later loads. The range has to lie within the 64
    // KiB, as nothing checks it.
    Bytes at(int addr, int count) const { return Bytes(memory + addr, memory + addr + count); }
    Bytes memoryNow() const { return Bytes(memory, memory + 0x10000); }

    // The keyboard 8255 answers the row the ROM's mode and port A selected.
    uint8_t columnsOfRowZeroWithSixHeld()
    {
        // The key stays held afterwards. Lines are active low: with row 0 selected, the expected
        // FE has only bit 0 pulled down.
        m.find<LvovKeyboard>("keyboard")->setKeyState(MK_6, true);
        return io->readByte(0xD1);
    }
};

TEST_F(LvovFileLoaderTest, MachineCodeLoadsAtItsStartAndWithRunReturnsThroughTheRom)
{
    const Bytes data = pattern(256);
    ASSERT_TRUE(load("game.lvt", tapeFile(0xD0, machineCode(0x8000, 0x80FF, 0x8010, data)), false));
    EXPECT_EQ(at(0x8000, 256), data);
    // One byte past the inclusive end has to keep the fill value.
    EXPECT_EQ(at(0x8100, 1), Bytes{untouched});

    // Cleared so that the second load cannot pass on bytes left by the first.
    std::fill(memory + 0x8000, memory + 0x8100, 0);
    ASSERT_TRUE(load("game.lvt", tapeFile(0xD0, machineCode(0x8000, 0x80FF, 0x8010, data)), true));
    EXPECT_EQ(at(0x8000, 256), data);
    // The start is the file's entry address, 8010, and not its load address, 8000.
    EXPECT_EQ(cpu->getPC(), 0x8010);
    EXPECT_EQ(cpu->getSP(), 0xAFBB);
    // The ROM's autostart return (DD2F: POP H; RET) and BASIC's 0589 above it.
    EXPECT_EQ(at(0xAFBB, 2), (Bytes{0x2F, 0xDD}));
    // When the program returns, RET takes DD2F from AFBB. There POP H drops the word at AFBD, and
    // the next RET takes 0589 from AFBF, leaving SP at AFC1, the same value a BASIC load leaves.
    EXPECT_EQ(at(0xAFBF, 2), (Bytes{0x89, 0x05}));
    // The keyboard 8255 is in the ROM's mode: port A selects, port B reads.
    io->writeByte(0xD0, 0xFE);
    // The FE just written to port A selects row 0. Port B can only show the key if the start has
    // set the 8255's mode, since nothing else here does.
    EXPECT_EQ(columnsOfRowZeroWithSixHeld(), 0xFE);
    EXPECT_EQ(recordingHost().log(), "");
}

TEST_F(LvovFileLoaderTest, LengthsAreCountedNotWrapped)
{
    // 0000-FFFF would need all 64 KiB; an end below the start loads nothing.
    EXPECT_FALSE(load("all.lvt", tapeFile(0xD0, machineCode(0x0000, 0xFFFF, 0, pattern(16))), false));
    // Taken after the refused load, so the comparison covers the empty one alone.
    const Bytes before = memoryNow();
    // The length is 7FFF - 8000 + 1 = 0. The load counts as a success, and the one byte in the
    // file is not stored.
    EXPECT_TRUE(load("empty.lvt", tapeFile(0xD0, machineCode(0x8000, 0x7FFF, 0x8000, {0x11})), false));
    EXPECT_EQ(memoryNow(), before);
}

TEST_F(LvovFileLoaderTest, RefusedFilesLeaveMemoryUntouched)
{
    const Bytes code = machineCode(0x8000, 0x80FF, 0x8000, pattern(256));
    // One byte less than the complete 82205.
    Bytes shortDump = dumpFile(82204);
    Bytes noSecondMarker = casFile(0xD0, 24, code);
    // The marker at 24 keeps its first byte, 1F, and goes wrong at the second, where A6 becomes
    // 59. A look at the first byte alone would accept it.
    noSecondMarker[25] ^= 0xFF;
    // The rows cover each format at its limits. Machine code for 8000-8000 needs one byte after
    // its six of addresses and has none; the one cut short has 255 bytes of 256.
    const struct {
        const char* what;
        const char* name;
        Bytes file;
    } cases[] = {
        {"eight bytes", "a.lvt", {'L', 'V', 'O', 'V', '/', '2', '.', '0'}},
        {"signature without a name", "a.lvt", {'L', 'V', 'O', 'V', '/', '2', '.', '0', '/', 0xD0, 'G'}},
        {"machine code of six bytes", "a.lvt", tapeFile(0xD0, machineCode(0x8000, 0x8000, 0x8000, {}))},
        {"machine code cut short", "a.lvt", tapeFile(0xD0, machineCode(0x8000, 0x80FF, 0x8000, pattern(255)))},
        {"BASIC without a byte", "a.lvt", tapeFile(0xD3, {})},
        {"dump one byte short", "a.sav", shortDump},
        {"CAS of another type", "a.cas", casFile(0xD5, 24, code)},
        {"CAS without its second marker", "a.cas", noSecondMarker},
        {"CAS shorter than 40 bytes", "a.cas", Bytes(casMarker.begin(), casMarker.end())},
        {"no known signature", "a.lvt", pattern(64)},
    };
    const Bytes before = memoryNow();
    for (const auto& c : cases) {
        // A start also writes a stack to memory, so with run the refusal has to come before that
        // as well.
        for (bool run : {false, true}) {
            EXPECT_FALSE(load(c.name, c.file, run)) << c.what;
            EXPECT_EQ(memoryNow(), before) << c.what;
        }
    }
    EXPECT_FALSE(loader->loadFile(m.scratch.file("missing.lvt"), true));
}

TEST_F(LvovFileLoaderTest, OtherTypesOfTapeFileLoadNothing)
{
    const Bytes before = memoryNow();
    // An unknown type in a tape file is accepted and ignored, even with run, whereas the same type
    // D5 in a CAS file is refused above.
    EXPECT_TRUE(load("data.lvt", tapeFile(0xD5, pattern(40)), true));
    EXPECT_EQ(memoryNow(), before);
}

TEST_F(LvovFileLoaderTest, BasicGoesWhereTheBasicKeepsItsTextAndRunIsTyped)
{
    // The first word, 172D, is the address just past these ten bytes when they lie at 1723.
    const Bytes text = {0x2D, 0x17, 0x0A, 0x00, 0x95, 0x20, 0x36, 0x00, 0x00, 0x00};
    ASSERT_TRUE(load("prog.lvt", tapeFile(0xD3, text), false));
    EXPECT_EQ(at(0x1723, 10), text);
    // The end of the text, of the variables and of the arrays.
    EXPECT_EQ(at(0x0245, 6), cat(cat(word(0x172D), word(0x172D)), word(0x172D)));
    EXPECT_EQ(at(0xBE10, 5), Bytes(5, untouched)) << "nothing typed without run";
    // Even without run the CPU is moved, to this ROM address with the stack at AFC1.
    EXPECT_EQ(cpu->getPC(), 0x02FD);
    EXPECT_EQ(cpu->getSP(), 0xAFC1);

    // The count, 4, lies at BE14 and the keys below it in reverse: R at BE13 down to Return at
    // BE10.
    ASSERT_TRUE(load("prog.lvt", tapeFile(0xD3, text), true));
    // The keyboard buffer, read from its top: RUN and Return, four keys.
    EXPECT_EQ(at(0xBE10, 5), (Bytes{0x0D, 'N', 'U', 'R', 0x04}));
}

TEST_F(LvovFileLoaderTest, BasicThatWouldPassTheTopOfMemoryIsRefused)
{
    memory[0x0243] = 0x00;
    // With the text at FF00, 256 bytes would end at 10000, which no 16-bit pointer can hold. 255
    // bytes end at FFFF and still fit.
    memory[0x0244] = 0xFF;
    const Bytes before = memoryNow();
    EXPECT_FALSE(load("big.lvt", tapeFile(0xD3, pattern(256)), false));
    EXPECT_TRUE(load("fits.lvt", tapeFile(0xD3, pattern(255)), false));
    EXPECT_NE(memoryNow(), before);
}

TEST_F(LvovFileLoaderTest, CasFilesTakeTheirBodyAfterTheSecondMarker)
{
    // The second marker at 24 when the byte there begins one, else at 32.
    const Bytes data = pattern(16);
    for (int marker : {24, 32}) {
        // Cleared in each round, or the second could pass on the bytes the first one loaded.
        std::fill(memory + 0x9000, memory + 0x9010, 0);
        ASSERT_TRUE(load("game.cas", casFile(0xD0, marker, machineCode(0x9000, 0x900F, 0x9000, data)), false))
            << marker;
        EXPECT_EQ(at(0x9000, 16), data) << marker;
    }
    // The same search for the body serves BASIC, which again goes to the text address kept at
    // 0243.
    ASSERT_TRUE(load("prog.cas", casFile(0xD3, 24, pattern(8)), false));
    EXPECT_EQ(at(0x1723, 8), pattern(8));
}

TEST_F(LvovFileLoaderTest, StartedFileHandsTheTapeTheNextFileOfItsChain)
{
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList("yes")));
    // Has to exist before the load, because the start of game.lvt is what looks for it. It shares
    // the base name and sits in the same directory.
    m.scratch.writeBytes("game.lv0", tapeFile(0xD0, machineCode(0xA000, 0xA000, 0xA000, {0x76})));
    ASSERT_TRUE(load("game.lvt", tapeFile(0xD0, machineCode(0x8000, 0x80FF, 0x8000, pattern(256))), true));
    EXPECT_TRUE(tape->isOpen());
    EXPECT_EQ(tape->getCurrentFile(), m.scratch.file("game.lv0"));
    // Position 0 leaves the whole next file to be read, its 16-byte header included.
    EXPECT_EQ(tape->getPos(), 0);
    EXPECT_EQ(tape->getFileName(), "") << "a later tape access asks again";
    EXPECT_EQ(at(0xBE8C, 6), Bytes(6, ' ')) << "the program's next load takes any name";

    // Without run nothing is handed over.
    tape->closeFile();
    ASSERT_TRUE(load("game.lvt", tapeFile(0xD0, machineCode(0x8000, 0x80FF, 0x8000, pattern(256))), false));
    EXPECT_FALSE(tape->isOpen());
}

TEST_F(LvovFileLoaderTest, ChainWithoutANextFileLeavesTheTapeReady)
{
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList("yes")));
    ASSERT_TRUE(load("solo.lvt", tapeFile(0xD0, machineCode(0x8000, 0x8000, 0x8000, {0x76})), true));
    EXPECT_FALSE(tape->isOpen());
    // Not finding solo.lv0 must not count as the user's refusal of a file.
    EXPECT_FALSE(tape->isCancelled()) << "the next tape access asks for a file";
}

TEST_F(LvovFileLoaderTest, StartedFileOfAnotherNameGoesOnWithTheRestOfItself)
{
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList("yes")));
    const Bytes body = machineCode(0x9000, 0x900F, 0x9000, pattern(16));
    // The first body ends at 24 + 8 + 6 + 16 = 54, and a further block of marker and eight bytes
    // brings the file to 70.
    const Bytes file = cat(casFile(0xD0, 24, body), cat(casMarker, pattern(8)));
    ASSERT_TRUE(load("game.cas", file, true));
    EXPECT_TRUE(tape->isOpen());
    // 70 - 16 = 54: the tape stands on the marker of the block that follows the loaded body, so
    // the program can go on reading there.
    EXPECT_EQ(tape->getPos(), static_cast<int>(file.size()) - 16);

    // Multi-block off: the tape is left alone.
    tape->closeFile();
    ASSERT_TRUE(loader->setProperty("allowMultiblock", PropertyValueList("no")));
    ASSERT_TRUE(load("game.cas", file, true));
    EXPECT_FALSE(tape->isOpen());
    EXPECT_EQ(loader->getPropertyValue("allowMultiblock"), "no");
}

TEST_F(LvovFileLoaderTest, DumpRestoresMemoryPortsAndRegisters)
{
    Bytes file = dumpFile(82205);
    // The shift binds before the XOR, so both halves of the address count: 1234 holds 34 ^ 12 =
    // 26. Pages therefore differ, and a block restored to the wrong page would show.
    for (int a = 0; a < 0x10000; ++a)
        file[static_cast<size_t>(dumpMemory + a)] = static_cast<uint8_t>(a ^ a >> 8);
    for (int a = 0; a < 0x4000; ++a)
        file[static_cast<size_t>(dumpVideo + a)] = static_cast<uint8_t>(a * 3);
    // The system 8255 in the ROM's mode with palette 5A; the keyboard 8255 in
    // its mode with row 0 selected. Each takes its mode before its ports.
    file[dumpPorts + 0xC3] = 0x88;
    // Writing a mode word clears an 8255's output ports. Were the ports restored in rising order,
    // C3 would come after C1 and wipe out the palette.
    file[dumpPorts + 0xC1] = 0x5A;
    file[dumpPorts + 0xD3] = 0x8A;
    file[dumpPorts + 0xD0] = 0xFE;
    // B, C, D, E, H, L, A and F come one byte each, then SP and PC low byte first: CD AB is ABCD
    // and 23 81 is 8123. The flags value 47 has bit 1 set and bits 3 and 5 clear, as the 8080
    // fixes them.
    const Bytes registers = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x47, 0xCD, 0xAB, 0x23, 0x81};
    std::copy(registers.begin(), registers.end(), file.begin() + dumpRegisters);

    ASSERT_TRUE(load("state.sav", file, true));
    // The whole 64 KiB is compared, so starting a dump may not leave a return stack in memory as
    // starting machine code does.
    EXPECT_TRUE(std::equal(memory, memory + 0x10000, file.begin() + dumpMemory));
    EXPECT_TRUE(std::equal(video, video + 0x4000, file.begin() + dumpVideo));
    EXPECT_EQ(m.find<LvovRenderer>("renderer")->getPaletteReg(), 0x5A);
    EXPECT_EQ(columnsOfRowZeroWithSixHeld(), 0xFE);
    EXPECT_EQ(cpu->getBC(), 0x1234);
    EXPECT_EQ(cpu->getDE(), 0x5678);
    EXPECT_EQ(cpu->getHL(), 0x9ABC);
    EXPECT_EQ(cpu->getAF(), 0xDE47);
    EXPECT_EQ(cpu->getSP(), 0xABCD);
    EXPECT_EQ(cpu->getPC(), 0x8123);

    // Without run the memory holds the dump and the machine starts afresh.
    std::fill(memory, memory + 0x10000, 0);
    ASSERT_TRUE(load("state.sav", file, false));
    EXPECT_TRUE(std::equal(memory, memory + 0x10000, file.begin() + dumpMemory));
    // The CPU is back at its configured start address, not at the dump's 8123.
    EXPECT_EQ(cpu->getPC(), 0x0100);
}

TEST_F(LvovFileLoaderTest, AnotherRomRefusesTheLoadsThatUseItsAddresses)
{
    memory[0xDD2F] = 0x00; // not POP H; RET
    // Taken after the ROM byte is changed, so only writes by the loader can make a difference.
    const Bytes before = memoryNow();
    const Bytes code = tapeFile(0xD0, machineCode(0x8000, 0x800F, 0x8000, pattern(16)));
    EXPECT_FALSE(load("game.lvt", code, true));
    // BASIC is refused even without run, since placing it already relies on the ROM's pointers at
    // 0243 and 0245.
    EXPECT_FALSE(load("prog.lvt", tapeFile(0xD3, {0x01, 0x02}), false));
    EXPECT_EQ(memoryNow(), before);
    const std::string log = recordingHost().log();
    EXPECT_NE(log.find("game.lvt is not loaded: it needs the ROM lviv.bin"), std::string::npos) << log;
    EXPECT_NE(log.find("prog.lvt is not loaded: it needs the ROM lviv.bin"), std::string::npos) << log;
    // Machine code put in memory without a start uses none of them.
    EXPECT_TRUE(load("game.lvt", code, false));
    EXPECT_EQ(at(0x8000, 16), pattern(16));
}

TEST(LvovFileLoaderWithoutPorts, StartsAndDumpsAreRefused)
{
    MiniMachine bare("Ram ram = 0x10000\n"
                     "AddrSpace bus\n"
                     "bus.range = &ram, 0, 0xFFFF\n"
                     "Ram videoRam = 0x4000\n"
                     "LvovFileLoader loader\n"
                     "loader.addrSpace = &bus\n"
                     "loader.videoAddrSpace = &videoRam\n");
    auto* bareLoader = bare.find<LvovFileLoader>("loader");
    ASSERT_NE(bareLoader, nullptr);
    uint8_t* bareMemory = bare.find<Ram>("ram")->getBuffer();
    // With the ROM's bytes in place, the refusals below can only come from the missing ports, as
    // the log texts confirm.
    for (int i = 0; i < LvovFileLoader::romPlaceCount; ++i) {
        const LvovFileLoader::RomPlace& place = LvovFileLoader::romPlaces[i];
        std::copy(place.bytes, place.bytes + place.count, bareMemory + place.addr);
    }
    const std::string code = bare.scratch.writeBytes(
        "game.lvt", tapeFile(0xD0, machineCode(0x8000, 0x800F, 0x8000, pattern(16))));
    // A dump of full size, so its length is no reason to refuse it.
    const std::string dump = bare.scratch.writeBytes("state.sav", dumpFile(82205));
    EXPECT_FALSE(bareLoader->loadFile(code, true));
    // A dump carries port values to restore, so it needs the ports even without run, unlike
    // machine code.
    EXPECT_FALSE(bareLoader->loadFile(dump, false));
    // The refused start has not copied the program either: its first byte would be 03.
    EXPECT_EQ(bareMemory[0x8000], 0);
    const std::string log = recordingHost().log();
    EXPECT_NE(log.find("game.lvt is not loaded: the loader has no ioAddrSpace"), std::string::npos) << log;
    EXPECT_NE(log.find("state.sav is not loaded: the loader has no ioAddrSpace"), std::string::npos) << log;
    EXPECT_TRUE(bareLoader->loadFile(code, false)) << "a load without a start needs no ports";
}

} // namespace
