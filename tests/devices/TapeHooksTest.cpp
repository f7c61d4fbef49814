// The tape hooks on an 8080: each family's routines called as a ROM's callers
// call them, the files they write, the bytes they read back, the guard that
// makes them stand aside (also while the tape player plays), and
// CloseFileHook.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bus/Ram.h"
#include "core/ObjectFactory.h"
#include "core/Platform.h"
#include "core/ScratchDir.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/RkFileLoader.h"
#include "devices/TapeHook.h"
#include "devices/TapeRedirector.h"
#include "devices/WavReader.h"
#include "support/TestEmulation.h"
#include "TapeFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Where each routine sits; a NOP there shows whether the hook stood aside.
constexpr uint16_t rkIn = 0xF100, rkOut = 0xF110;
constexpr uint16_t msxInHeader = 0xF200, msxIn = 0xF210, msxOutHeader = 0xF220, msxOut = 0xF230;
constexpr uint16_t rfsInHeader = 0xF300, rfsIn = 0xF310, rfsOutHeader = 0xF320, rfsOut = 0xF330;
constexpr uint16_t closeHere = 0xF400;
// Its two bytes are what call() places on the stack, so a program counter with this value after
// one step means that a hook returned in place of the routine.
constexpr uint16_t caller = 0x0100;   // the return address every call pushes
constexpr uint16_t stackTop = 0x8000;
constexpr uint8_t carry = 0x01;
// Being non-zero, it also lets a test tell a byte that was cleared to 0 from one that nobody
// wrote.
constexpr uint8_t untouched = 0x5A;
// The product is 0xD2D2: the 8080 puts the port number on both halves of the address, and with no
// I/O bus configured the write lands in RAM, where a test can see it.
constexpr int lvovFixAddr = 0xD2 * 257; // OUT D2 without an I/O bus

// The whole 64K is RAM, so the tests can plant instructions at the routine addresses. Those
// addresses are repeated here as text and must agree with the constants above, or call() would
// jump to a place that no hook watches.
const char* const machineConfig =
    "Ram ram = 0x10000\n"
    "AddrSpace bus\n"
    "bus.range = &ram, 0, 0xFFFF\n"
    "Cpu8080 cpu\n"
    "cpu.frequency = 2000000\n"
    "cpu.addrSpace = &bus\n"
    "TapeRedirector tapeIn\n"
    "tapeIn.mode = r\n"
    "TapeRedirector tapeOut\n"
    "tapeOut.mode = w\n"
    "RkTapeInHook rkIn = 0xF100\n"
    "RkTapeOutHook rkOut = 0xF110\n"
    "MsxTapeInHeaderHook msxInHeader = 0xF200\n"
    "MsxTapeInHook msxIn = 0xF210\n"
    "MsxTapeOutHeaderHook msxOutHeader = 0xF220\n"
    "MsxTapeOutHook msxOut = 0xF230\n"
    "RfsTapeInHeaderHook rfsInHeader = 0xF300\n"
    "RfsTapeInHook rfsIn = 0xF310\n"
    "RfsTapeOutHeaderHook rfsOutHeader = 0xF320\n"
    "RfsTapeOutHook rfsOut = 0xF330\n"
    "CloseFileHook closer = 0xF400\n"
    "closer.addTapeRedirector = &tapeIn\n"
    "closer.addTapeRedirector = &tapeOut\n"
    "RkFileLoader loader\n"
    "loader.addrSpace = &bus\n"
    "loader.skipTicks = 0\n";

// SetUp turns these names into config lines that give each hook its redirector and attach it to
// the processor, so they must match the object names in machineConfig.
const char* const inHooks[] = {"rkIn", "msxInHeader", "msxIn", "rfsInHeader", "rfsIn"};
const char* const outHooks[] = {"rkOut", "msxOutHeader", "msxOut", "rfsOutHeader", "rfsOut"};

Bytes casMarker() { return Bytes(TapeHook::casBlockMarker, TapeHook::casBlockMarker + TapeHook::casMarkerSize); }
Bytes lvovSignature()
{
    return Bytes(TapeHook::lvovSignature, TapeHook::lvovSignature + TapeHook::lvovSignatureSize);
}
using tapefiles::operator+;

// Each test gets a fresh machine built from a config file in a scratch directory. The raw pointers
// are looked up by name in the emulation and belong to the machine, so they must not be used once
// TearDown has destroyed it. Tests drive the hooks through call() and watch the registers, the
// redirectors and the files on disk.
class TapeHooksTest : public testing::Test {
protected:
    ScratchDir scratch;
    TestEmulation emulation;
    std::unique_ptr<Platform> machine;
    Ram* ram = nullptr;
    Cpu8080Compatible* cpu = nullptr;
    TapeRedirector* tapeIn = nullptr;
    TapeRedirector* tapeOut = nullptr;

    void SetUp() override
    {
        std::string config = machineConfig;
        // The links are appended after machineConfig because they refer to objects that it has to
        // create first.
        for (const char* hook : inHooks)
            config += std::string(hook) + ".tapeRedirector = &tapeIn\ncpu.addHook = &" + hook + "\n";
        for (const char* hook : outHooks)
            config += std::string(hook) + ".tapeRedirector = &tapeOut\ncpu.addHook = &" + hook + "\n";
        config += "cpu.addHook = &closer\n";
        scratch.write("m.conf", config);
        machine = std::make_unique<Platform>(scratch.file("m.conf"), "m");
        ram = find<Ram>("ram");
        cpu = find<Cpu8080Compatible>("cpu");
        tapeIn = find<TapeRedirector>("tapeIn");
        tapeOut = find<TapeRedirector>("tapeOut");
        ASSERT_TRUE(ram && cpu && tapeIn && tapeOut);
        // Five input hooks, five output hooks and the closer; a lower count would mean that an
        // addHook line did not take effect.
        ASSERT_EQ(cpu->getHookCount(), 11);
        // The fill comes before the NOPs are planted, as the other order would wipe them out. It
        // also leaves 0x5A right after each NOP, which the signature check in the guard test
        // relies on.
        for (int a = 0; a < ram->getSize(); ++a)
            ram->getBuffer()[a] = untouched;
        for (uint16_t routine : {rkIn, rkOut, msxInHeader, msxIn, msxOutHeader, msxOut, rfsInHeader, rfsIn,
                                 rfsOutHeader, rfsOut, closeHere})
            ram->getBuffer()[routine] = 0x00; // NOP
    }
    void TearDown() override { machine.reset(); }

    template <class T>
    T* find(const std::string& name) const
    {
        // The config's objects carry the platform's name as a prefix. The result is null both for
        // an unknown name and for an object of another type.
        return dynamic_cast<T*>(emulation->findObject("m." + name));
    }

    // CALL routine with these registers, one processor step: true when the
    // hook did the routine (back at the caller), false when the ROM ran.
    bool call(uint16_t routine, uint8_t a, uint8_t c = 0, uint8_t f = 0x02)
    {
        // The default flags value 0x02 has just bit 1 set, which always reads as 1 on the 8080, so
        // carry is clear unless a test passes it.
        cpu->setAF(static_cast<uint16_t>(a << 8 | f));
        cpu->setBC(c);
        // The stack is laid out as a CALL would leave it, with 0x00 at 0x7FFE and 0x01 at 0x7FFF.
        // A hook that does the routine has to pop both bytes, which brings SP back to 0x8000.
        cpu->setSP(stackTop - 2);
        ram->getBuffer()[stackTop - 2] = caller & 0xFF;
        ram->getBuffer()[stackTop - 1] = caller >> 8;
        cpu->setPC(routine);
        cpu->runStep();
        if (cpu->getPC() == caller) {
            EXPECT_EQ(cpu->getSP(), stackTop);
            return true;
        }
        // A one-byte NOP moves the program counter on by exactly one, so any other value means
        // that something besides the planted instruction ran.
        EXPECT_EQ(cpu->getPC(), routine + 1) << "the routine's own instruction ran";
        return false;
    }
    uint8_t a() const { return static_cast<uint8_t>(cpu->getAF() >> 8); }
    bool carrySet() const { return (cpu->getAF() & carry) != 0; }

    std::string file(const std::string& name, const Bytes& bytes) { return scratch.writeBytes(name, bytes); }
    Bytes contents(const std::string& name) const { return scratch.readBytes(name); }
};

// An RK block as the monitor sends it: leader, sync, start, end, data,
// filler, sync, checksum.
Bytes monitorOutput(int start, const Bytes& data, uint16_t checksum)
{
    // The end address is inclusive: six bytes from 0x1200 end at 0x1205.
    int end = start + static_cast<int>(data.size()) - 1;
    Bytes out = {0, 0, 0, 0, 0xE6, uint8_t(start >> 8), uint8_t(start), uint8_t(end >> 8), uint8_t(end)};
    out = out + data + Bytes{0, 0, 0xE6, uint8_t(checksum >> 8), uint8_t(checksum)};
    return out;
}

TEST_F(TapeHooksTest, RkOutputMakesAnRkFileThatLoadsAndReadsBack)
{
    const Bytes data = {0x31, 0xE6, 0x00, 0x7F, 0xC3, 0xE6};
    std::string name = scratch.file("saved.rk");
    // No file has been assigned to the output redirector, so the name has to come from the file
    // dialog, whose answer is queued here before the first byte goes out.
    recordingHost().fileDialogAnswers.push_back(name);
    // A holds 0x55 throughout while the data travels in C, so a hook that took the wrong register
    // would fill the file with 0x55.
    for (uint8_t b : monitorOutput(0x1200, data, 0xBEEF))
        ASSERT_TRUE(call(rkOut, 0x55, b));
    machine->reset(); // closes the file

    // The leader and the first sync byte are dropped; later 0xE6 bytes are kept.
    Bytes expected = Bytes{0x12, 0x00, 0x12, 0x05} + data + Bytes{0, 0, 0xE6, 0xBE, 0xEF};
    EXPECT_EQ(contents("saved.rk"), expected);

    auto* loader = find<RkFileLoader>("loader");
    ASSERT_TRUE(loader->loadFile(name, false));
    for (size_t i = 0; i < data.size(); ++i)
        EXPECT_EQ(ram->getBuffer()[0x1200 + i], data[i]);

    // Read back as the monitor reads a block: sync search for the first byte
    // of the header and of the checksum, plain reads for the rest.
    tapeIn->assignFile(name, "r");
    Bytes read;
    // Expected holds 15 bytes; leaving out the last five gives the ten of header and data. The
    // 0xE6 bytes within the data must come back as plain bytes, since A = 0x08 asks for no search.
    for (size_t i = 0; i < expected.size() - 5; ++i) {
        ASSERT_TRUE(call(rkIn, i == 0 ? 0xFF : 0x08));
        read.push_back(a());
    }
    // This search passes the two filler zeros and the sync byte, so the next byte delivered is
    // 0xBE, the high half of the checksum.
    ASSERT_TRUE(call(rkIn, 0xFF));
    read.push_back(a());
    ASSERT_TRUE(call(rkIn, 0x08));
    read.push_back(a());
    EXPECT_EQ(read, (Bytes{0x12, 0x00, 0x12, 0x05} + data + Bytes{0xBE, 0xEF}));
    EXPECT_FALSE(tapeIn->isOpen()) << "the last byte closed the file";
}

TEST_F(TapeHooksTest, RkInputSkipsTheLeadingSyncByteAndSearchesMidFile)
{
    // A = 8 as the very first call still skips a leading 0xE6.
    tapeIn->assignFile(file("a.rk", {0xE6, 0x01, 0x02, 0x00, 0xE6, 0x77, 0x88, 0x99}), "r");
    ASSERT_TRUE(call(rkIn, 0x08));
    EXPECT_EQ(a(), 0x01);
    // A = 0xFF in the middle passes everything up to and including the next 0xE6.
    ASSERT_TRUE(call(rkIn, 0xFF));
    // The search started after 0x01, so 0x02, 0x00 and the second 0xE6 were passed on the way to
    // 0x77.
    EXPECT_EQ(a(), 0x77);
    ASSERT_TRUE(call(rkIn, 0x08));
    EXPECT_EQ(a(), 0x88);

    // No leading sync byte: the first call reads the first byte either way.
    tapeIn->assignFile(file("b.rk", {0x10, 0xE6, 0x20}), "r");
    ASSERT_TRUE(call(rkIn, 0xFF));
    // A search made on this first call would have passed 0xE6 and returned 0x20 instead.
    EXPECT_EQ(a(), 0x10);
}

TEST_F(TapeHooksTest, RkOutputByteRegisterIsChosenByOutReg)
{
    auto* hook = find<CpuHook>("rkOut");
    EXPECT_FALSE(hook->setProperty("outReg", PropertyValueList{"B"}));
    ASSERT_TRUE(hook->setProperty("outReg", PropertyValueList{"A"}));
    tapeOut->assignFile(scratch.file("a.rk"), "w");
    // The byte is now in A, and C carries 0x99 as a decoy that must not reach the file. The
    // leading 0xE6 is dropped here just as it is when the byte comes from C.
    for (uint8_t b : {0xE6, 0x12, 0x34})
        ASSERT_TRUE(call(rkOut, b, 0x99));
    tapeOut->closeFile();
    EXPECT_EQ(contents("a.rk"), (Bytes{0x12, 0x34}));
}

TEST_F(TapeHooksTest, MsxCasOutputPutsMarkersAtMultiplesOfEightAndReadsBack)
{
    const Bytes header = {0xD0, 0xD0, 0xD0, 'G', 'A', 'M', 'E'};
    // Bytes 4 to 11 repeat the block marker on purpose, to see how reading treats a marker that is
    // part of the data.
    const Bytes body = {0x00, 0x90, 0x05, 0x90, 0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74, 0x01};
    std::string name = scratch.file("game.cas");
    recordingHost().fileDialogAnswers.push_back(name);
    ASSERT_TRUE(call(msxOutHeader, 1));
    for (uint8_t b : header)
        ASSERT_TRUE(call(msxOut, b));
    ASSERT_TRUE(call(msxOutHeader, 0));
    EXPECT_EQ(tapeOut->getPos(), 24) << "7 header bytes after the marker: padded to 16, marker to 24";
    for (uint8_t b : body)
        ASSERT_TRUE(call(msxOut, b));
    tapeOut->closeFile();
    Bytes expected = casMarker() + header + Bytes{0} + casMarker() + body;
    EXPECT_EQ(contents("game.cas"), expected);

    // The output hook never opens a file itself.
    EXPECT_FALSE(call(msxOut, 0x42));

    // Read back: each header hook finds the next marker, carry clear while
    // data is there; with ignoreHeaders a marker inside the data is passed.
    ASSERT_TRUE(find<CpuHook>("msxIn")->setProperty("ignoreHeaders", PropertyValueList{"yes"}));
    tapeIn->assignFile(name, "r");
    // Carry is set on entry, so finding it clear afterwards proves that the hook cleared it and
    // did not merely leave it alone.
    ASSERT_TRUE(call(msxInHeader, 0, 0, 0x03));
    EXPECT_FALSE(carrySet());
    Bytes read;
    for (size_t i = 0; i < header.size(); ++i) {
        ASSERT_TRUE(call(msxIn, 0, 0, carry));
        EXPECT_FALSE(carrySet());
        read.push_back(a());
    }
    EXPECT_EQ(read, header);
    ASSERT_TRUE(call(msxInHeader, 0));
    // Reading the header stopped at 8 + 7 = 15; the hook then passed the padding byte and the
    // marker at 16, which ends at 24.
    EXPECT_EQ(tapeIn->getPos(), 24);
    read.clear();
    // Five reads use up all 13 bytes of the body: four plain bytes, eight of marker passed over,
    // and the final 0x01, whose delivery closes the file.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(call(msxIn, 0));
        read.push_back(a());
    }
    EXPECT_EQ(read, (Bytes{0x00, 0x90, 0x05, 0x90, 0x01})) << "the marker in the data was stepped over";
    EXPECT_FALSE(tapeIn->isOpen());

    // After the end the carry reports it, and the read opens the file again.
    ASSERT_TRUE(call(msxIn, 0));
    EXPECT_TRUE(carrySet());
    EXPECT_EQ(a(), 0xD0) << "the first marker passed, the first header byte";
}

TEST_F(TapeHooksTest, MsxCasHeaderPadsFromAnyPosition)
{
    tapeOut->assignFile(scratch.file("p.cas"), "w");
    ASSERT_TRUE(call(msxOutHeader, 1));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(call(msxOut, 0xAA));
    EXPECT_EQ(tapeOut->getPos(), 13);
    // From position 13 three zeros lead up to 16, and the marker fills 16 to 23.
    ASSERT_TRUE(call(msxOutHeader, 1));
    EXPECT_EQ(tapeOut->getPos(), 24);
    tapeOut->closeFile();
    EXPECT_EQ(contents("p.cas"), casMarker() + Bytes(5, 0xAA) + Bytes(3, 0) + casMarker());
}

TEST_F(TapeHooksTest, LvovRecordingStoresTheTypeOnceAndChainsFiles)
{
    const Bytes name = {'G', 'A', 'M', 'E', 0x20, 0x20};
    tapeOut->assignFile(scratch.file("game.lvt"), "w");
    ASSERT_TRUE(call(msxOutHeader, 0)) << "a short header writes nothing";
    ASSERT_TRUE(call(msxOutHeader, 1));
    // The type byte goes out ten times, but the file keeps one copy of it, and the name follows
    // directly.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(call(msxOut, 0xD0));
    for (uint8_t b : name)
        ASSERT_TRUE(call(msxOut, b));
    ASSERT_TRUE(call(msxOutHeader, 0));
    // A long header later on starts the next file of the chain.
    ASSERT_TRUE(call(msxOutHeader, 1));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(call(msxOut, 0xD3));
    // This byte comes straight after the ten type bytes, so it must be stored as ordinary data in
    // the second file.
    ASSERT_TRUE(call(msxOut, 0x42));
    tapeOut->closeFile();
    EXPECT_EQ(contents("game.lvt"), lvovSignature() + Bytes{0xD0} + name);
    EXPECT_EQ(contents("game.lv0"), (lvovSignature() + Bytes{0xD3, 0x42}));

    // Read back: the type byte ten times, then the name; the end of game.lvt
    // goes on with game.lv0, whose signature the header hook checks.
    ASSERT_TRUE(find<CpuHook>("msxIn")->setProperty("lvovFix", PropertyValueList{"yes"}));
    // Just the first file is assigned; the redirector has to find game.lv0 by itself when game.lvt
    // runs out.
    tapeIn->assignFile(scratch.file("game.lvt"), "r");
    ASSERT_TRUE(call(msxInHeader, 0));
    EXPECT_FALSE(carrySet());
    EXPECT_EQ(tapeIn->getPos(), 9);
    Bytes read;
    // Sixteen reads take seven bytes from the file, because the single stored type byte is handed
    // out ten times before the six of the name.
    for (int i = 0; i < 10 + static_cast<int>(name.size()); ++i) {
        // The cell is refilled before each call, otherwise the 0 left by the first read would
        // satisfy the check for all the later ones.
        ram->getBuffer()[lvovFixAddr] = untouched;
        ASSERT_TRUE(call(msxIn, 0));
        read.push_back(a());
        EXPECT_EQ(ram->getBuffer()[lvovFixAddr], 0) << "port D2 written after each byte";
    }
    EXPECT_EQ(read, Bytes(10, 0xD0) + name);
    // The last name byte has already moved the redirector on to the next file, before the header
    // hook is called again.
    EXPECT_EQ(tapeIn->getCurrentFile(), scratch.file("game.lv0"));
    ASSERT_TRUE(call(msxInHeader, 0));
    EXPECT_FALSE(carrySet());
    read.clear();
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(call(msxIn, 0));
        read.push_back(a());
    }
    EXPECT_EQ(read, Bytes(10, 0xD3) + Bytes{0x42});
}

TEST_F(TapeHooksTest, LvovWrongSignatureClosesTheFileAfterTheCarryWasDecided)
{
    tapeIn->assignFile(file("bad.lvt", Bytes{'L', 'V', 'O', 'V', '/', '1'} + Bytes(10, 0)), "r");
    // The carry passed in must be cleared even though the signature turns out wrong: the hook
    // settles the flag from the presence of data and checks the signature afterwards, so a clear
    // carry does not mean that the file was accepted.
    ASSERT_TRUE(call(msxInHeader, 0, 0, carry));
    EXPECT_FALSE(carrySet()) << "data was there when the header hook was called";
    EXPECT_FALSE(tapeIn->isOpen());
}

TEST_F(TapeHooksTest, ApogeyFixPassesTheSecondMarkerAtPosition24)
{
    // The marker's 8 bytes and 16 of type put the second marker at 24, the position that the
    // property deals with, and 0x77 at 32.
    Bytes file24 = casMarker() + Bytes(16, 0xD3) + casMarker() + Bytes{0x77};
    tapeIn->assignFile(file("a.cas", file24), "r");
    ASSERT_TRUE(find<CpuHook>("msxIn")->setProperty("apogeyFix", PropertyValueList{"yes"}));
    ASSERT_TRUE(call(msxInHeader, 0));
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(call(msxIn, 0));
    ASSERT_TRUE(call(msxIn, 0));
    EXPECT_EQ(a(), 0x77);
}

TEST_F(TapeHooksTest, RfsStreamRoundTripAndTheEndOfData)
{
    std::string name = scratch.file("raw.bin");
    recordingHost().fileDialogAnswers.push_back(name);
    EXPECT_FALSE(call(rfsOut, 0, 0x11)) << "no file open: the byte hook stands aside";
    ASSERT_TRUE(call(rfsOutHeader, 0));
    // Here the byte is in C, with 0x99 in A as the decoy. The 0xE6 must be kept, as this raw
    // format has no sync byte to drop.
    for (uint8_t b : {0x11, 0xE6, 0x00})
        ASSERT_TRUE(call(rfsOut, 0x99, b));
    tapeOut->closeFile();
    EXPECT_EQ(contents("raw.bin"), (Bytes{0x11, 0xE6, 0x00}));

    // A closed redirector: 0 with carry clear, and nothing opened.
    ASSERT_TRUE(call(rfsIn, 0x55, 0, carry));
    EXPECT_EQ(a(), 0);
    EXPECT_FALSE(carrySet());
    EXPECT_FALSE(tapeIn->isOpen());

    tapeIn->assignFile(name, "r");
    ASSERT_TRUE(call(rfsInHeader, 0, 0, carry));
    EXPECT_FALSE(carrySet());
    Bytes read;
    // One read more than the file has bytes. The third read returns a stored zero and the fourth
    // the zero for the end of data, both with carry clear, so a caller cannot tell them apart.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(call(rfsIn, 0x55, 0, carry));
        EXPECT_FALSE(carrySet());
        read.push_back(a());
    }
    EXPECT_EQ(read, (Bytes{0x11, 0xE6, 0x00, 0x00}));
    EXPECT_FALSE(tapeIn->isOpen());
}

TEST_F(TapeHooksTest, GuardMakesEveryHookStandAside)
{
    // Cancelled (the dialog was cancelled): every hook lets the ROM run.
    tapeIn->assignFile("", "r");
    // With an empty name the redirector has to ask through the dialog, and as no answer is queued
    // it ends up cancelled.
    tapeIn->openFile();
    tapeOut->assignFile("", "w");
    tapeOut->openFile();
    ASSERT_TRUE(tapeIn->isCancelled() && tapeOut->isCancelled());
    for (uint16_t routine :
         {rkIn, rkOut, msxInHeader, msxIn, msxOutHeader, msxOut, rfsInHeader, rfsIn, rfsOutHeader, rfsOut})
        EXPECT_FALSE(call(routine, 0xFF)) << std::hex << routine;
    machine->reset();

    // Disabled, another ROM's bytes, no redirector.
    std::string name = file("x.rk", {1, 2, 3});
    tapeIn->assignFile(name, "r");
    auto* hook = find<CpuHook>("rkIn");
    ASSERT_TRUE(hook->setProperty("enabled", PropertyValueList{"no"}));
    EXPECT_FALSE(call(rkIn, 8));
    ASSERT_TRUE(hook->setProperty("enabled", PropertyValueList{"yes"}));
    ASSERT_TRUE(hook->setProperty("signature", PropertyValueList{"00C9"}));
    EXPECT_FALSE(call(rkIn, 8)) << "memory holds 00 5A";
    // The memory now reads 00 C9 as the signature demands, while the NOP that call() depends on
    // stays in place.
    ram->getBuffer()[rkIn + 1] = 0xC9;
    EXPECT_TRUE(call(rkIn, 8));
    // Getting the first byte of the file shows that the calls refused above consumed nothing.
    EXPECT_EQ(a(), 1);

    // While the tape player plays, the byte hooks and the input header hooks
    // leave the ROM to read the signal; the output header hooks and the RK
    // output hook, which only open files, still work.
    std::string tape = file("t.wav", tapefiles::wav(tapefiles::Format{}, Bytes(44100, 0x20)));
    // The tape is one second of constant level, 44100 samples at the default rate, so the player
    // has something to play during the checks below.
    ASSERT_TRUE(emulation->getWavReader()->openFile(tape, nullptr));
    machine->reset();
    tapeIn->assignFile(name, "r");
    tapeOut->assignFile(scratch.file("o.bin"), "w");
    for (uint16_t routine : {rkIn, msxInHeader, msxIn, rfsInHeader, rfsIn})
        EXPECT_FALSE(call(routine, 8)) << std::hex << routine;
    EXPECT_FALSE(tapeIn->isOpen());
    EXPECT_TRUE(call(rfsOutHeader, 0));
    // The header call above has just opened the output file, so these refusals come from the
    // playing tape and not from a closed redirector.
    for (uint16_t routine : {msxOut, rfsOut})
        EXPECT_FALSE(call(routine, 0)) << std::hex << routine;
    EXPECT_TRUE(call(rkOut, 0, 0xE6));
    // Playback has to end here, or the refusal checked next could come from the player and not
    // from the missing redirector.
    emulation->getWavReader()->openOrStop();

    auto* bare = dynamic_cast<CpuHook*>(ObjectFactory::instance().create("RfsTapeInHook", PropertyValueList{"0xF500"}));
    ASSERT_NE(bare, nullptr);
    bare->setName("bare");
    // The routine needs its own NOP, because call() expects the program counter to end one past
    // the address when the hook stands aside.
    ram->getBuffer()[0xF500] = 0x00;
    cpu->addHook(bare);
    EXPECT_FALSE(call(0xF500, 0));
    EXPECT_FALSE(bare->setProperty("tapeRedirector", PropertyValueList{"m.ram"})) << "not a redirector";
    delete bare;
}

TEST_F(TapeHooksTest, RkInputStaysPassiveAfterResetForItsSuspendTime)
{
    auto* hook = find<CpuHook>("rkIn");
    // Text that is not a number is refused, and the valid value that follows is read back to show
    // that it was stored.
    EXPECT_FALSE(hook->setProperty("suspendAfterResetForMs", PropertyValueList{"soon"}));
    ASSERT_TRUE(hook->setProperty("suspendAfterResetForMs", PropertyValueList{"500"}));
    EXPECT_EQ(hook->getPropertyValue("suspendAfterResetForMs"), "500");
    std::string name = file("s.rk", {0x21, 0x22});
    machine->reset();
    tapeIn->assignFile(name, "r");
    // This stops 1 ms short of the suspend time, and the 2 ms run further down ends at 501 ms, so
    // the two calls bracket the 500 ms limit closely.
    emulation->runTicks(static_cast<uint64_t>(emulation->getFrequency()) * 499 / 1000);
    EXPECT_FALSE(call(rkIn, 8));
    EXPECT_FALSE(tapeIn->isOpen()) << "a passive hook opens nothing";
    emulation->runTicks(static_cast<uint64_t>(emulation->getFrequency()) * 2 / 1000);
    EXPECT_TRUE(call(rkIn, 8));
    // The first byte is still there to be read, so the call made during the suspend time took
    // nothing from the file.
    EXPECT_EQ(a(), 0x21);
}

TEST_F(TapeHooksTest, CloseFileHookClosesEveryRedirectorAndLetsTheInstructionRun)
{
    tapeIn->assignFile(file("in.rk", {1, 2, 3}), "r");
    tapeIn->openFile();
    tapeOut->assignFile(scratch.file("out.rk"), "w");
    // Writing is enough to open the output file, so no separate openFile call is needed for the
    // check that follows.
    tapeOut->writeByte(7);
    ASSERT_TRUE(tapeIn->isOpen() && tapeOut->isOpen());
    // The false result is the expected one: unlike the tape hooks, this hook does its work and
    // still lets the instruction at its address run.
    EXPECT_FALSE(call(closeHere, 0));
    EXPECT_FALSE(tapeIn->isOpen());
    EXPECT_FALSE(tapeOut->isOpen());
    EXPECT_EQ(contents("out.rk"), (Bytes{7}));

    // It clears a cancelled state as well, and refuses names of other objects.
    tapeIn->assignFile("", "r");
    tapeIn->openFile();
    ASSERT_TRUE(tapeIn->isCancelled());
    call(closeHere, 0);
    EXPECT_FALSE(tapeIn->isCancelled());
    auto* closer = find<CpuHook>("closer");
    // The first name belongs to an existing object of the wrong type and the second to no object
    // at all; both must be refused.
    EXPECT_FALSE(closer->setProperty("addTapeRedirector", PropertyValueList{"m.ram"}));
    EXPECT_FALSE(closer->setProperty("addTapeRedirector", PropertyValueList{"m.nothing"}));
}

TEST(TapeHookFactoryTest, EveryHookNeedsItsAddressTakenModulo64K)
{
    TestEmulation emulation;
    for (const char* name : {"RkTapeInHook", "RkTapeOutHook", "MsxTapeInHeaderHook", "MsxTapeInHook",
                             "MsxTapeOutHeaderHook", "MsxTapeOutHook", "RfsTapeInHeaderHook", "RfsTapeInHook",
                             "RfsTapeOutHeaderHook", "RfsTapeOutHook", "CloseFileHook"}) {
        SCOPED_TRACE(name);
        // Without an address the factory has to return null rather than a hook at some default
        // place.
        EXPECT_EQ(ObjectFactory::instance().create(name, PropertyValueList{}), nullptr);
        // 0x1F800 is one full 64K above 0xF800, so keeping its low 16 bits gives the address
        // expected below.
        std::unique_ptr<EmuObject> made(ObjectFactory::instance().create(name, PropertyValueList{"0x1F800"}));
        auto* hook = dynamic_cast<CpuHook*>(made.get());
        ASSERT_NE(hook, nullptr);
        EXPECT_EQ(hook->getAddr(), 0xF800);
    }
}

} // namespace
