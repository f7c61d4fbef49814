// The Z80's wait-state models, hooks and debugger requests.
#include "CpuZ80Fixture.h"

#include "cpu/CpuCycleWaits.h"
#include "cpu/CpuHook.h"
#include "cpu/CpuWaits.h"

namespace {

// The defaulted comparison lets a test compare a whole vector of recorded queries with the
// expected one, so a missing, additional or reordered query fails it too.
struct WaitsCall {
    int tag, opcode, clocks;
    bool operator==(const WaitsCall&) const = default;
};

class RecordingWaits : public CpuWaits {
public:
    int instructionWaits(int tag, int opcode, int clocks) override
    {
        // Each query is answered with 3 clocks, so a step that costs 3 more than its base time
        // shows that the answer was added exactly once.
        calls.push_back({tag, opcode, clocks});
        return 3;
    }
    std::vector<WaitsCall> calls;
};

class TaggedBus : public TestBus {
public:
    TaggedBus() { supportsTags = true; }
    uint8_t readByte(int addr) override
    {
        // The tag is derived from the 16-bit address before the access: 1 for 0000-7FFF, 2 for
        // 8000-FFFF. UpperHalfWaits charges by this tag alone and does not see the address.
        lastAccessTag = (addr & 0xFFFF) >= 0x8000 ? 2 : 1;
        return TestBus::readByte(addr);
    }
    void writeByte(int addr, uint8_t value) override
    {
        lastAccessTag = (addr & 0xFFFF) >= 0x8000 ? 2 : 1;
        TestBus::writeByte(addr, value);
    }
};

// Two extra clocks for every access to the upper half of memory.
class UpperHalfWaits : public CpuCycleWaits {
public:
    int accessWaits(int tag) override { return tag == 2 ? 2 : 0; }
};

class StepHook : public CpuHook {
public:
    explicit StepHook(uint16_t addr, bool takes) : CpuHook(addr), takes(takes) {}
    bool trigger() override
    {
        ++calls;
        // PC moves only when the hook takes the step, which lets a test tell a taken step from an
        // executed instruction by the address alone.
        if (takes)
            cpu8080()->setPC(0x2000);
        return takes;
    }
    // The unchecked cast holds only while the hook is added to a processor derived from
    // Cpu8080Compatible.
    Cpu8080Compatible* cpu8080() { return static_cast<Cpu8080Compatible*>(cpu); }
    bool takes;
    int calls = 0;
};

TEST_F(CpuZ80Test, InstructionWaitsSeeBothOpcodeBytes)
{
    RecordingWaits waits;
    cpu.setCpuWaits(&waits);
    cpu.setIX(0x4000);
    load(0x1000, {0xDD, 0x7E, 0x01, 0x00});
    EXPECT_EQ(step(), 19 + 3);
    EXPECT_EQ(step(), 4 + 3);
    // The prefix is in the low byte and the opcode after it in the high byte, so DD 7E is seen as
    // 0x7EDD. The plain NOP leaves the high byte 0.
    const std::vector<WaitsCall> expected = {{0, 0x7EDD, 19}, {0, 0x0000, 4}};
    EXPECT_EQ(waits.calls, expected);
}

TEST_F(CpuZ80Test, InterruptMode2AsksTheWaitModelAsExSpHl)
{
    RecordingWaits waits;
    cpu.setSP(0x8000);
    load(0x1000, {0xED, 0x5E, 0xFB, 0x00});
    // The three steps are IM 2, EI and NOP. The NOP is needed because EI takes effect only after
    // the instruction that follows it. The model is attached afterwards, so only the interrupt's
    // query is recorded.
    steps(3);
    cpu.setCpuWaits(&waits);
    // The interrupt costs 30 clocks of its own, but the model is asked about opcode E3 with 19
    // clocks; its 3 are added to the 30.
    EXPECT_EQ(cpu.interrupt(7), 30 + 3);
    const std::vector<WaitsCall> expected = {{0, 0xE3, 19}};
    EXPECT_EQ(waits.calls, expected);
}

TEST_F(CpuZ80Test, CycleWaitsChargeEachAccess)
{
    TaggedBus tagged;
    UpperHalfWaits waits;
    cpu.setAddrSpace(&tagged);
    cpu.setCpuCycleWaits(&waits);
    tagged.bytes[0x1000] = 0x3A; // LD A,(9000): three fetches below, one read above
    tagged.bytes[0x1001] = 0x00;
    tagged.bytes[0x1002] = 0x90;
    cpu.setPC(0x1000);
    EXPECT_EQ(step(), 13 + 2);
    tagged.bytes[0x1003] = 0xE5; // PUSH HL onto 8000: two writes above
    // With SP at 8002 the two bytes go to 8001 and 8000, both in the upper half: 2 * 2 = 4 extra
    // clocks, while the opcode fetch at 1003 adds none.
    cpu.setSP(0x8002);
    EXPECT_EQ(step(), 11 + 4);
}

TEST_F(CpuZ80Test, HookTakingTheStepCostsNothing)
{
    StepHook passes(0x1000, false);
    StepHook takes(0x1000, true);
    StepHook never(0x1000, true);
    cpu.addHook(&passes);
    cpu.addHook(&takes);
    cpu.addHook(&never);
    load(0x1000, {0x00});
    memory.bytes[0x2000] = 0x00;
    // Hooks at one address are asked in the order they were added until one takes the step. The
    // NOP at 2000 is not run in the same step, so PC is still 2000 and no clocks are counted.
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(cpu.getPC(), 0x2000);
    EXPECT_EQ(passes.calls, 1);
    EXPECT_EQ(takes.calls, 1);
    EXPECT_EQ(never.calls, 0);

    cpu.setHooksDisabled(true);
    cpu.setPC(0x1000);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(cpu.getPC(), 0x1001);
    // The hooks are locals and die before the fixture's processor, so they are taken out while
    // they still exist.
    cpu.removeHook(&passes);
    cpu.removeHook(&takes);
    cpu.removeHook(&never);
}

TEST_F(CpuZ80Test, StepStopRequestsTheDebuggerAfterAnExecutedInstruction)
{
    StepHook takes(0x1000, true);
    cpu.addHook(&takes);
    load(0x1000, {0x00});
    cpu.setStepStop(true);
    // The hook takes this step and no instruction runs, so the stop request stays pending. The
    // next step executes one, raises the request and clears the flag.
    step();
    EXPECT_EQ(emulation->getDebugRequest(), nullptr);
    step();
    EXPECT_EQ(emulation->getDebugRequest(), &cpu);
    EXPECT_FALSE(cpu.getStepStop());
    cpu.removeHook(&takes);
}

TEST_F(CpuZ80Test, DebugOnHaltRequestsTheDebuggerEveryTime)
{
    cpu.setDebugOnHalt(true);
    load(0x1000, {0x76});
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(emulation->getDebugRequest(), &cpu);
    EXPECT_EQ(cpu.getPC(), 0x1000);
}

} // namespace
