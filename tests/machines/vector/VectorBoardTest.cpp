// The Vector's board around its processor: the frame interrupt, the memory
// map with the boot ROM and the RAM disk, the first 8255's wiring, the
// keyboard and its restart keys, and the wait states, on small programs in
// RAM.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "VectorRig.h"
#include "core/Emulation.h"
#include "core/Platform.h"
#include "cpu/Cpu.h"
#include "devices/MachineKey.h"
#include "host/HostKey.h"
#include "machines/vector/VectorCpuWaits.h"
#include "machines/vector/VectorKeyboard.h"
#include "machines/vector/VectorPpi8255Circuit.h"
#include "machines/vector/VectorZ80CpuWaits.h"
#include "devices/Covox.h"
#include "devices/TapeFiles.h"
#include "devices/WavReader.h"
#include "host/SoundMixer.h"
#include "machines/vector/VectorPpi8255Circuit2.h"
#include "support/PropertyValues.h"
#include "support/RecordingHost.h"

using namespace vectortest;

namespace {

constexpr uint16_t codeAddr = 0x9000; // above the boot ROM's half
constexpr uint8_t HLT = 0x76;

uint64_t frameTicks()
{
    return static_cast<uint64_t>(VectorRenderer::frameClocks) * pixelTicks;
}

} // namespace

// --- The frame interrupt ------------------------------------------------------------------

TEST(VectorInterrupt, RetraceWithInterruptsOnRestartsAt38AndChargesTheAcknowledge)
{
    VectorRig rig;
    rig.load(0x1000, {0x00});
    rig.cpu()->setSP(0x2000);
    rig.cpu()->setInte(true);
    rig.core()->inte(true);
    const uint64_t before = rig.cpu()->clock;
    rig.core()->vrtc(true);
    EXPECT_EQ(rig.cpu()->getPC(), 0x38);
    EXPECT_EQ(rig.cpu()->clock - before, static_cast<uint64_t>((11 + 16) * cpuDivider));
    EXPECT_EQ(rig.ram()[0x1FFE] | rig.ram()[0x1FFF] << 8, 0x1000);
    EXPECT_FALSE(rig.core()->isIntPending());
}

TEST(VectorInterrupt, RetraceWithInterruptsOffIsLostEvenWhenEnabledLater)
{
    VectorRig rig;
    rig.load(0x1000, {0x00});
    rig.core()->inte(false);
    rig.core()->vrtc(true);
    rig.cpu()->setInte(true);
    rig.core()->inte(true);
    EXPECT_EQ(rig.cpu()->getPC(), 0x1000);
}

TEST(VectorInterrupt, RetraceInTheInstructionAfterEiIsTakenWhenEiTakesEffect)
{
    VectorRig rig;
    rig.load(0x1000, {0x00});
    rig.cpu()->setSP(0x2000);
    rig.core()->inte(true); // EI tells at once; INTE comes an instruction later
    rig.core()->vrtc(true);
    EXPECT_EQ(rig.cpu()->getPC(), 0x1000);
    rig.cpu()->setInte(true);
    rig.core()->inte(true);
    EXPECT_EQ(rig.cpu()->getPC(), 0x38);
}

TEST(VectorInterrupt, EiHltLoopWakesOnceAFrameAndDiHoldsIt)
{
    // 1000: LXI SP,2000; loop: EI (or DI); HLT; JMP loop
    // 0038: LXI H,3000; INR M; RET (interrupts stay off until the loop's EI)
    for (bool enable : {true, false}) {
        VectorRig rig;
        rig.load(0x0038, {0x21, 0x00, 0x30, 0x34, 0xC9});
        rig.load(0x1000, {0x31, 0x00, 0x20, static_cast<uint8_t>(enable ? 0xFB : 0xF3), HLT, 0xC3, 0x03, 0x10});
        theEmulation->runTicks(frameTicks() * 5 + frameTicks() / 2);
        EXPECT_EQ(rig.ram()[0x3000], enable ? 5 : 0) << enable;
    }
}

// --- Memory map -----------------------------------------------------------------------------

TEST(VectorMemory, BootRomOverlaysReadsOnlyWritesReachRam)
{
    // 9000: LDA 0100; STA 9100; MVI A,55; STA 0100; HLT
    VectorRig rig;
    rig.load(codeAddr, {0x3A, 0x00, 0x01, 0x32, 0x00, 0x91, 0x3E, 0x55, 0x32, 0x00, 0x01, HLT});
    rig.ram()[0x0100] = 0x12;
    rig.addrSpace()->setRomEnabled(true);
    rig.runCpuClocks(200);
    EXPECT_EQ(rig.ram()[0x9100], 0xFF); // the ROM's byte
    EXPECT_EQ(rig.ram()[0x0100], 0x55);
    EXPECT_EQ(rig.addrSpace()->readByte(0x0100), 0xFF);
    rig.addrSpace()->setRomEnabled(false);
    EXPECT_EQ(rig.addrSpace()->readByte(0x0100), 0x55);
}

TEST(VectorMemory, StackModePushAndPopGoToTheStackPageOrdinaryReadsDoNot)
{
    // 9000: LXI SP,2000; MVI A,14 (stack mode, page 1); OUT 10; LXI B,1234;
    //       PUSH B; LDA 1FFE; STA 9100; POP D; XRA A; OUT 10; HLT
    // The same bytes on both processors: the 8080 brings only its stack
    // accesses to the bus, the Z80 every access while the stack mode is on.
    const struct {
        const char* cpu;
        const char* waits;
    } processors[] = {{"Cpu8080", "VectorCpuWaits"}, {"CpuZ80", "VectorZ80CpuWaits"}};
    for (const auto& processor : processors) {
        VectorRig rig(processor.cpu, processor.waits);
        rig.load(codeAddr, {0x31, 0x00, 0x20, 0x3E, 0x14, 0xD3, 0x10, 0x01, 0x34, 0x12, 0xC5, 0x3A, 0xFE, 0x1F,
                            0x32, 0x00, 0x91, 0xD1, 0xAF, 0xD3, 0x10, HLT});
        rig.ram()[0x1FFE] = 0x77;
        rig.runCpuClocks(400);
        EXPECT_EQ(rig.ramDisk()[0x10000 + 0x1FFE], 0x34) << processor.cpu;
        EXPECT_EQ(rig.ramDisk()[0x10000 + 0x1FFF], 0x12) << processor.cpu;
        EXPECT_EQ(rig.ram()[0x1FFF], 0x00) << processor.cpu;
        EXPECT_EQ(rig.ram()[0x9100], 0x77) << processor.cpu;
        EXPECT_EQ(rig.cpu()->getDE(), 0x1234) << processor.cpu;
        EXPECT_FALSE(rig.addrSpace()->getStackMode()) << processor.cpu;
    }
}

TEST(VectorMemory, InStackModeTheRestOfTheMapStaysAsItWas)
{
    // 9000: MVI A,31 (stack mode, page 0, windows A000-DFFF on page 1);
    //       OUT 10; LXI SP,C000; LDA C000 (the window); PUSH PSW (the stack
    //       page); STA 0100 (RAM, the ROM being off); LDA 0200; STA 9200; HLT
    VectorRig rig;
    rig.load(codeAddr, {0x3E, 0x31, 0xD3, 0x10, 0x31, 0x00, 0xC0, 0x3A, 0x00, 0xC0, 0xF5, 0x32, 0x00, 0x01,
                        0x3A, 0x00, 0x02, 0x32, 0x00, 0x92, HLT});
    rig.ramDisk()[0x1C000] = 0x5A;
    rig.ram()[0x0200] = 0x66;
    rig.runCpuClocks(400);
    EXPECT_EQ(rig.ramDisk()[0xBFFF], 0x5A); // A, pushed onto page 0
    EXPECT_EQ(rig.ram()[0x0100], 0x5A);
    EXPECT_EQ(rig.ram()[0x9200], 0x66);
    EXPECT_EQ(rig.ram()[0xBFFF], 0x00);
}

TEST(VectorMemory, SelectorOpensTheWindowsItsBitsName)
{
    VectorRig rig;
    AddressableDevice* selector = rig.find<AddressableDevice>("ramDiskSelector");
    const struct {
        uint8_t value;
        int windows; // bit 0 = 8000 ... bit 3 = E000
        int page;
    } cases[] = {{0x00, 0x0, 0}, {0x20, 0x6, 0}, {0x40, 0x1, 0}, {0x80, 0x8, 0}, {0xE3, 0xF, 3}, {0x21, 0x6, 1}};
    for (int window = 0; window < 4; ++window)
        for (int page = 0; page < 4; ++page)
            rig.ramDisk()[page * 0x10000 + 0x8000 + window * 0x2000] = static_cast<uint8_t>(0x10 * page + window + 1);
    for (const auto& c : cases) {
        selector->writeByte(0x10, c.value);
        for (int window = 0; window < 4; ++window) {
            const int addr = 0x8000 + window * 0x2000;
            const bool open = (c.windows >> window) & 1;
            EXPECT_EQ(rig.addrSpace()->readByte(addr), open ? 0x10 * c.page + window + 1 : 0) << int(c.value) << " " << window;
        }
    }
}

TEST(VectorMemory, ProcessorReadsAndWritesThroughAWindowOpenedByItsOwnOut)
{
    // 9000: MVI A,21 (windows A000-DFFF, page 1); OUT 10; LDA C000; STA C001;
    //       XRA A; OUT 10; HLT. The page tables follow each OUT.
    VectorRig rig;
    rig.load(codeAddr, {0x3E, 0x21, 0xD3, 0x10, 0x3A, 0x00, 0xC0, 0x32, 0x01, 0xC0, 0xAF, 0xD3, 0x10, HLT});
    rig.ramDisk()[0x1C000] = 0x5A;
    rig.runCpuClocks(300);
    EXPECT_EQ(rig.ramDisk()[0x1C001], 0x5A);
    EXPECT_EQ(rig.ram()[0xC001], 0x00);
}

TEST(VectorMemory, ProcessorPropertyRefusesAMissingObject)
{
    VectorRig rig;
    EXPECT_FALSE(rig.addrSpace()->setProperty("cpu", PropertyValueList("nothing")));
    EXPECT_FALSE(rig.addrSpace()->setProperty("cpu", PropertyValueList("v.ram")));
    EXPECT_FALSE(rig.addrSpace()->setProperty("ram", PropertyValueList("v.addrSpace")));
    EXPECT_TRUE(rig.addrSpace()->setProperty("cpu", PropertyValueList("v.cpu")));
}

// --- The first 8255 and the keyboard --------------------------------------------------------

TEST(VectorPorts, PortCReadsTheModifiersLowWhileHeld)
{
    VectorRig rig;
    auto* circuit = rig.find<VectorPpi8255Circuit>("ppiCircuit");
    auto* keyboard = rig.find<VectorKeyboard>("keyboard");
    EXPECT_EQ(circuit->getPortC(), 0xEF); // tape input low
    const struct {
        MachineKey key;
        uint8_t portC;
    } cases[] = {{MK_SHIFT, 0xCF}, {MK_CTRL, 0xAF}, {MK_RUSLAT, 0x6F}};
    for (const auto& c : cases) {
        keyboard->setKeyState(c.key, true);
        EXPECT_EQ(circuit->getPortC(), c.portC) << c.key;
        keyboard->setKeyState(c.key, false);
    }
}

TEST(VectorPorts, TapeInputIsPortCBit4TapeOutputBit0)
{
    VectorRig rig;
    rig.load(codeAddr, {0xF3, HLT});
    auto* circuit = rig.find<VectorPpi8255Circuit>("ppiCircuit");
    // A tenth of a second high, a tenth low.
    tapefiles::Bytes samples(4410, 0xF0);
    samples.insert(samples.end(), 4410, 0x10);
    const std::string tape = rig.scratch.file("tape.wav");
    tapefiles::writeFile(tape, tapefiles::wav(tapefiles::Format{}, samples));
    ASSERT_TRUE(theEmulation->getWavReader()->openFile(tape, nullptr));
    theEmulation->runTicks(masterHz / 20);
    EXPECT_EQ(circuit->getPortC() & 0x10, 0x10);
    theEmulation->runTicks(masterHz / 10);
    EXPECT_EQ(circuit->getPortC() & 0x10, 0x00);

    circuit->setPortC(0x01);
    EXPECT_TRUE(rig.core()->getTapeOut());
    circuit->setPortC(0xFE);
    EXPECT_FALSE(rig.core()->getTapeOut());
}

TEST(VectorPorts, SecondPpiPortADrivesASevenBitCovox)
{
    VectorRig rig("Cpu8080", "VectorCpuWaits",
                  "Covox covox = 7\nVectorPpi8255Circuit2 ppi2Circuit\nppi2Circuit.covox = &covox\n");
    auto* covox = rig.find<Covox>("covox");
    auto* circuit = rig.find<VectorPpi8255Circuit2>("ppi2Circuit");
    theEmulation->getSoundMixer()->paused = true; // the samples are taken here
    const uint64_t start = theEmulation->getCurClock() + 1000;
    theEmulation->advanceCurClock(start);
    covox->sampleValue();
    circuit->setPortA(0xFF); // the upper seven bits: 127
    theEmulation->advanceCurClock(start + 1000);
    EXPECT_EQ(covox->sampleValue(), (127 * 4095) >> 6);
    circuit->setPortA(0x01); // bit 0 is not wired
    theEmulation->advanceCurClock(start + 2000);
    EXPECT_EQ(covox->sampleValue(), 0);
}

TEST(VectorPorts, PortBReadsTheKeysOfTheRowsPortADrives)
{
    VectorRig rig;
    auto* circuit = rig.find<VectorPpi8255Circuit>("ppiCircuit");
    auto* keyboard = rig.find<VectorKeyboard>("keyboard");
    keyboard->setKeyState(MK_A, true);     // row 4, bit 1
    keyboard->setKeyState(MK_SPACE, true); // row 7, bit 7
    const struct {
        uint8_t portA;
        uint8_t portB;
    } cases[] = {{0xFF, 0xFF}, {0xEF, 0xFD}, {0x7F, 0x7F}, {0x6F, 0x7D}, {0x00, 0x7D}, {0xFE, 0xFF}};
    for (const auto& c : cases) {
        circuit->setPortA(c.portA);
        EXPECT_EQ(circuit->getPortB(), c.portB) << int(c.portA);
    }
    keyboard->setKeyState(MK_NONE, true);
    keyboard->setKeyState(MK_K99, true); // not on this keyboard
    circuit->setPortA(0x00);
    EXPECT_EQ(circuit->getPortB(), 0x7D);
}

TEST(VectorPorts, ReversedRegistersSetScrollBorderAndMode)
{
    // 9000: MVI A,88; OUT 00 (mode word: A, B out); MVI A,1A; OUT 02 (port B);
    //       MVI A,7F; OUT 03 (port A); HLT
    VectorRig rig;
    rig.load(codeAddr, {0x3E, 0x88, 0xD3, 0x00, 0x3E, 0x1A, 0xD3, 0x02, 0x3E, 0x7F, 0xD3, 0x03, HLT});
    rig.runCpuClocks(200);
    EXPECT_TRUE(rig.renderer()->getMode512());
    EXPECT_EQ(rig.renderer()->getBorderColor(), 0xA);
    theEmulation->runTicks(frameTicks());
    EXPECT_EQ(rig.renderer()->getLatchedScroll(), 0x7F);
}

TEST(VectorKeys, F12RestartsFromRamF11FromTheRomHeldKeysStayHeld)
{
    VectorRig rig;
    auto* circuit = rig.find<VectorPpi8255Circuit>("ppiCircuit");
    rig.load(codeAddr, {HLT});
    rig.platform->processKey(HK_A, true, 0); // qwerty: MK_A, held through both restarts
    rig.platform->processKey(HK_F12, true, 0);
    rig.platform->processKey(HK_F12, false, 0);
    EXPECT_FALSE(rig.addrSpace()->isRomEnabled());
    EXPECT_EQ(rig.cpu()->getPC(), 0x0000);
    circuit->setPortA(0xEF);
    EXPECT_EQ(circuit->getPortB(), 0xFD);

    rig.cpu()->setPC(codeAddr);
    rig.platform->processKey(HK_F11, true, 0);
    EXPECT_TRUE(rig.addrSpace()->isRomEnabled());
    EXPECT_EQ(rig.cpu()->getPC(), 0x0000);
    circuit->setPortA(0xEF);
    EXPECT_EQ(circuit->getPortB(), 0xFD);

    rig.platform->processKey(HK_A, false, 0);
    EXPECT_EQ(circuit->getPortB(), 0xFF);
}

TEST(VectorKeys, F12RefusesAProcessorOnAnotherBus)
{
    VectorRig rig("Cpu8080", "VectorCpuWaits", "AddrSpace plainBus\nplainBus.range = &ram, 0, 0xFFFF\ncpu.addrSpace = &plainBus\n");
    rig.cpu()->setPC(codeAddr);
    recordingHost().clear();
    rig.platform->processKey(HK_F12, true, 0);
    EXPECT_EQ(rig.cpu()->getPC(), codeAddr);
    EXPECT_NE(recordingHost().log().find("not a VectorAddrSpace"), std::string::npos) << recordingHost().log();
}

// --- Wait states ------------------------------------------------------------------------------

TEST(VectorWaits, EveryI8080InstructionTakesAMultipleOfFourClocks)
{
    VectorCpuWaits waits;
    const int cases[][2] = {{4, 4}, {5, 8}, {7, 8}, {10, 12}, {11, 16}, {13, 16}, {16, 20}, {17, 24}, {18, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(c[0] + waits.instructionWaits(0, 0, c[0]), c[1]) << c[0];
    EXPECT_FALSE(waits.readsTag());
}

TEST(VectorWaits, Z80InstructionsByTheirOwnCounts)
{
    VectorZ80CpuWaits waits;
    const struct {
        int opcode; // first byte, the second in bits 8-15
        int clocks;
        int total;
    } cases[] = {
        {0x10, 8, 12},     // DJNZ not taken
        {0x10, 13, 20},    // DJNZ taken
        {0xE5DD, 15, 20},  // PUSH IX
        {0xE5FD, 15, 20},  // PUSH IY
        {0x40ED, 12, 12},  // IN B,(C)
        {0x46CB, 12, 12},  // BIT 0,(HL)
        {0xC5, 11, 16},    // PUSH BC
        {0xFF, 11, 16},    // RST 38
        {0xC0, 11, 16},    // RET NZ taken
        {0x00, 4, 4},      // NOP
        {0x3E, 7, 8},      // LD A,n
        {0x21DD, 14, 16},  // LD IX,nn
        {0x34DD, 23, 28},  // INC (IX+d)
        {0x09, 11, 12},    // ADD HL,BC: 11 clocks, not one of the above
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.clocks + waits.instructionWaits(0, c.opcode, c.clocks), c.total) << std::hex << c.opcode;
}

TEST(VectorWaits, TheProcessorsChargeThem)
{
    // MOV B,C: 5 clocks, 8 with the waits. Z80: DJNZ taken and not, PUSH IX.
    {
        VectorRig rig;
        rig.load(codeAddr, {0x41});
        const uint64_t before = rig.cpu()->clock;
        rig.cpu()->runStep();
        EXPECT_EQ(rig.cpu()->clock - before, static_cast<uint64_t>(8 * cpuDivider));
    }
    {
        VectorRig rig("CpuZ80", "VectorZ80CpuWaits");
        // 9000: LD B,2; DJNZ 9002 (taken), DJNZ falls through; PUSH IX
        rig.load(codeAddr, {0x06, 0x02, 0x10, 0xFE, 0xDD, 0xE5});
        rig.cpu()->setSP(0x2000);
        rig.cpu()->runStep();
        const uint64_t expected[] = {20, 12, 20};
        for (uint64_t clocks : expected) {
            const uint64_t before = rig.cpu()->clock;
            rig.cpu()->runStep();
            EXPECT_EQ(rig.cpu()->clock - before, clocks * cpuDivider) << std::hex << rig.cpu()->getPC();
        }
    }
}
