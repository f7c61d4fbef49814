// A step that runs ahead through plain memory and on past device accesses
// must leave every device the same times and the same processor state as one
// instruction a step: the same program is run with run-ahead and with it
// ruled out (a device due at every tick of the run lets no step go past one
// instruction, and a bus device of its own in front of the memory sends every
// access the ordinary way), without and with waits on every memory access,
// and the logs of the devices around the processor must match. The program's opcodes mean the same on the 8080
// and the Z80, so both processors run it.
#include <gtest/gtest.h>

#include <tuple>
#include <type_traits>
#include <vector>

#include "bus/AddrSpace.h"
#include "cpu/PeriodicInt8080.h"
#include "bus/Ram.h"
#include "core/AddressableDevice.h"
#include "core/IActive.h"
#include "core/PropertyValueList.h"
#include "cpu/Cpu8080.h"
#include "cpu/CpuCycleWaits.h"
#include "cpu/CpuZ80.h"
#include "support/TestEmulation.h"

namespace runaheadtest {
namespace {

using Event = std::tuple<char, uint64_t, uint64_t, int>; // who, current time, processor clock, PC

// An active device with a period of its own, also an I/O port: a write
// reschedules it to the next tick, as a chip restarted by the program would.
class Probe : public AddressableDevice, public IActive {
public:
    Probe(char id, uint64_t period, std::vector<Event>& log) : id(id), period(period), log(log) {}
    void runStep() override
    {
        log.emplace_back(id, theEmulation->getCurClock(), cpu->clock, cpu->getPC());
        clock += period;
    }
    void writeByte(int addr, uint8_t value) override
    {
        log.emplace_back('w', theEmulation->getCurClock(), cpu->clock, cpu->getPC());
        clock = theEmulation->getCurClock() + 8;
    }

    Cpu8080Compatible* cpu = nullptr;

private:
    char id;
    uint64_t period;
    std::vector<Event>& log;
};

// A bus of its own in front of the memory: having no direct pages, every
// access leaves plain memory and hands back to the scheduler.
class Forwarder : public AddressableDevice {
public:
    explicit Forwarder(AddressableDevice& target) : target(target) {}
    uint8_t readByte(int addr) override { return target.readByte(addr); }
    void writeByte(int addr, uint8_t value) override { target.writeByte(addr, value); }

private:
    AddressableDevice& target;
};

// Due at every tick before the run's target, so that no other device's step
// may run ahead; parked from the target on, so that the run ends where it
// would without it. Set going again before each run.
class EveryTick : public IActive {
public:
    void runStep() override
    {
        ++clock;
        if (clock >= theEmulation->getRunTarget())
            clock = parkedClock;
    }
};

// A memory shared with a video circuit: tagged accesses wait 2 and 3 clocks
// in turn, so the processor's clock depends on every access in order.
class SharedMemoryWaits : public CpuCycleWaits {
public:
    int accessWaits(int tag) override { return tag == 1 ? 2 + (count++ & 1) : 0; }

private:
    int count = 0;
};

// clang-format off
constexpr uint8_t program[] = {
    0x31, 0x00, 0x80,       // 1000 LXI SP,8000
    0x06, 0x40,             // 1003 MVI B,40
    0x21, 0x00, 0x20,       // 1005 LXI H,2000
    0x78,                   // 1008 loop: MOV A,B
    0xE6, 0x07,             // 1009 ANI 07
    0xC2, 0x10, 0x10,       // 100B JNZ 1010
    0xD3, 0x01,             // 100E OUT 01 (every eighth pass)
    0xC5,                   // 1010 PUSH B
    0xCD, 0x00, 0x11,       // 1011 CALL 1100
    0xC1,                   // 1014 POP B
    0x05,                   // 1015 DCR B
    0xC2, 0x08, 0x10,       // 1016 JNZ loop
    0xFB,                   // 1019 EI
    0x76,                   // 101A HLT
    0xC3, 0x19, 0x10,       // 101B JMP 1019
};
// The Z80 also takes a prefix that runs its opcode in the next step (DD 00)
// and an indexed store, in place of the call's INX H.
constexpr uint8_t z80Routine[] = {
    0xDD, 0x00,             // 1100 NOP after a lone prefix
    0xDD, 0x21, 0x00, 0x30, // 1102 LD IX,3000
    0xDD, 0x70, 0x05,       // 1106 LD (IX+5),B
    0x23,                   // 1109 INC HL
    0xC9,                   // 110A RET
};
// clang-format on

struct Outcome {
    std::vector<Event> log;
    uint64_t cpuClock, curClock, instructions;
    uint16_t pc, hl;
};

struct Scenario {
    int cpuFrequency;            // of a 16 MHz master clock
    uint64_t beforePeriod, afterPeriod;
    bool nopsOnly;               // a sea of NOPs: clocks that meet the probes' exactly
    bool waits;                  // the memory waits on every access
};

template <class Processor>
Outcome run(bool ruleOutRunAhead, const Scenario& scenario)
{
    constexpr bool z80 = std::is_same_v<Processor, CpuZ80>;
    TestEmulation emulation(16000000);
    Outcome outcome{};
    Probe before('b', scenario.beforePeriod, outcome.log); // registered before the processor: wins ties
    Processor cpu;
    before.cpu = &cpu;
    Ram ram(0x10000);
    AddrSpace space;
    space.addRange(0, 0xFFFF, &ram, 0);
    if (!scenario.nopsOnly)
        for (size_t i = 0; i < sizeof program; ++i)
            ram.getBuffer()[0x1000 + i] = program[i];
    ram.getBuffer()[0x1100] = 0x23; // INX H
    ram.getBuffer()[0x1101] = 0xC9; // RET
    if (z80 && !scenario.nopsOnly)
        for (size_t i = 0; i < sizeof z80Routine; ++i)
            ram.getBuffer()[0x1100 + i] = z80Routine[i];
    ram.getBuffer()[0x0038] = 0x23; // INX H
    ram.getBuffer()[0x0039] = 0xC9; // RET: back to the EI, HLT loop
    Forwarder forwarder(space);
    SharedMemoryWaits waits;
    if (scenario.waits) {
        EXPECT_TRUE(ram.setProperty("tag", PropertyValueList("1")));
        cpu.setCpuCycleWaits(&waits);
    }
    cpu.setFrequency(scenario.cpuFrequency);
    cpu.setAddrSpace(ruleOutRunAhead ? static_cast<AddressableDevice*>(&forwarder) : &space);
    cpu.setStartAddr(0x1000);
    cpu.reset();
    Probe after('a', scenario.afterPeriod, outcome.log); // registered after: loses ties
    after.cpu = &cpu;
    cpu.setIoAddrSpace(&after);
    PeriodicInt8080 interrupts(&cpu, 7, 20000);
    interrupts.writeByte(0, 1);
    EveryTick ticker;
    ticker.paused = !ruleOutRunAhead;
    for (uint64_t ticks : {1u, 997u, 5003u, 20000u, 40000u}) {
        ticker.clock = emulation->getCurClock();
        emulation->runTicks(ticks);
    }
    outcome.cpuClock = cpu.clock;
    outcome.curClock = emulation->getCurClock();
    outcome.instructions = cpu.getInstructionCount();
    outcome.pc = cpu.getPC();
    outcome.hl = cpu.getHL();
    return outcome;
}

template <class Processor>
class CpuRunAhead : public testing::Test {};
using Processors = testing::Types<Cpu8080, CpuZ80>;
TYPED_TEST_SUITE(CpuRunAhead, Processors);

TYPED_TEST(CpuRunAhead, DevicesSeeTheSameTimesAsWithOneInstructionAStep)
{
    const Scenario scenarios[] = {
        {4000000, 400, 240, false, false}, // a program with I/O, calls and interrupts
        {4000000, 37, 24, false, false},   // devices busier than the processor
        {16000000, 20, 20, true, false},   // NOPs meeting both probes: the tie rules
        {4000000, 400, 240, false, true},  // the program with waits on every access
        {16000000, 20, 20, true, true},    // NOPs with waits
    };
    for (const Scenario& scenario : scenarios) {
        Outcome ahead = run<TypeParam>(false, scenario);
        Outcome single = run<TypeParam>(true, scenario);
        ASSERT_GT(single.log.size(), 100u);
        EXPECT_EQ(ahead.log, single.log) << scenario.beforePeriod;
        EXPECT_EQ(ahead.cpuClock, single.cpuClock);
        EXPECT_EQ(ahead.curClock, single.curClock);
        EXPECT_EQ(ahead.instructions, single.instructions);
        EXPECT_EQ(ahead.pc, single.pc);
        EXPECT_EQ(ahead.hl, single.hl);
        if (!scenario.nopsOnly) {
            EXPECT_GT(ahead.hl, 0x2040) << "interrupts were taken";
        }
    }
}

TYPED_TEST(CpuRunAhead, OutsideASchedulerRunAStepIsOneInstruction)
{
    TestEmulation emulation;
    Ram ram(0x10000);
    AddrSpace space;
    space.addRange(0, 0xFFFF, &ram, 0);
    TypeParam cpu;
    cpu.setAddrSpace(&space);
    cpu.reset();
    cpu.runStep();
    EXPECT_EQ(cpu.getPC(), 1);
    EXPECT_EQ(cpu.getInstructionCount(), 1u);
}

} // namespace
} // namespace runaheadtest
