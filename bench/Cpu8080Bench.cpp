// Emulated speed of the 8080 through the whole path a machine uses: the
// scheduler picks the processor, the processor consults its hook table and
// reaches a Ram and a Rom through an AddrSpace, and the emulation's sound
// mixer takes its 48,000 steps a second between. The "emulated_Hz" counter is
// processor clocks per host second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "bus/AddrSpace.h"
#include "cpu/PeriodicInt8080.h"
#include "bus/Ram.h"
#include "bus/Rom.h"
#include "cpu/Cpu8080.h"
#include "cpu/Ret8080Hook.h"
#include "support/TestEmulation.h"

namespace {

// A 16 MHz master clock and a processor at 2 MHz: a whole divider, as the
// machines configure theirs.
constexpr int64_t masterFrequency = 16000000;
constexpr int64_t cpuFrequency = 2000000;
constexpr uint64_t ticksPerRun = 160000000;
constexpr uint16_t codeAddr = 0x0100;

// A loop of the kind of code machines run: memory moves, ALU, a call and a
// return, stack traffic, a counted branch.
// clang-format off
constexpr uint8_t mixProgram[] = {
    0x31, 0x00, 0x70,       // 0100 LXI SP,7000
    0x21, 0x00, 0x20,       // 0103 LXI H,2000
    0x11, 0x00, 0x30,       // 0106 LXI D,3000
    0x06, 0x00,             // 0109 MVI B,0
    0x7E,                   // 010B loop: MOV A,M
    0x83,                   // 010C ADD E
    0x12,                   // 010D STAX D
    0x23,                   // 010E INX H
    0x13,                   // 010F INX D
    0xC5,                   // 0110 PUSH B
    0xCD, 0x20, 0x01,       // 0111 CALL 0120
    0xC1,                   // 0114 POP B
    0xE6, 0x7F,             // 0115 ANI 7F
    0x4F,                   // 0117 MOV C,A
    0x05,                   // 0118 DCR B
    0xC2, 0x0B, 0x01,       // 0119 JNZ loop
    0xC3, 0x03, 0x01,       // 011C JMP 0103
    0x00,                   // 011F
    0xAE,                   // 0120 XRA M
    0x17,                   // 0121 RAL
    0xFE, 0x10,             // 0122 CPI 10
    0xD8,                   // 0124 RC
    0x3A, 0x00, 0x40,       // 0125 LDA 4000
    0xC9,                   // 0128 RET
};
// clang-format on

struct Machine {
    TestEmulation emulation{masterFrequency};
    Ram ram{0xC000};
    Rom rom{"no-such-rom.bin", 0x800};
    AddrSpace space;
    Cpu8080 cpu;

    Machine()
    {
        space.addRange(0x0000, 0xBFFF, &ram, 0);
        space.addRange(0xF800, 0xFFFF, &rom, 0);
        for (size_t i = 0; i < sizeof mixProgram; ++i)
            ram.getBuffer()[codeAddr + i] = mixProgram[i];
        cpu.setFrequency(cpuFrequency);
        cpu.setAddrSpace(&space);
        cpu.setStartAddr(codeAddr);
        cpu.reset();
    }
};

void report(benchmark::State& state, Cpu8080& cpu, uint64_t startClock)
{
    state.counters["emulated_Hz"] =
        benchmark::Counter(static_cast<double>((cpu.clock - startClock) / cpu.getClockDivider()),
                           benchmark::Counter::kIsRate);
}

void Cpu8080_InstructionMix(benchmark::State& state)
{
    Machine machine;
    uint64_t start = machine.cpu.clock;
    for (auto _ : state)
        machine.emulation->runTicks(ticksPerRun);
    report(state, machine.cpu, start);
}
BENCHMARK(Cpu8080_InstructionMix)->Unit(benchmark::kMillisecond);

// The same with what a machine adds: a second active device in the scheduler
// (an interrupt source, switched off) and a hook in the ROM that the loop
// never reaches.
void Cpu8080_InstructionMixInAMachine(benchmark::State& state)
{
    Machine machine;
    PeriodicInt8080 interrupts(&machine.cpu, 7, 50);
    Ret8080Hook hook(0xF803);
    hook.setName("hook");
    machine.cpu.addHook(&hook);
    uint64_t start = machine.cpu.clock;
    for (auto _ : state)
        machine.emulation->runTicks(ticksPerRun);
    report(state, machine.cpu, start);
}
BENCHMARK(Cpu8080_InstructionMixInAMachine)->Unit(benchmark::kMillisecond);

// The processor alone, its steps called in a loop: the cost of the
// scheduler is the difference to the first benchmark.
void Cpu8080_StepsWithoutScheduler(benchmark::State& state)
{
    Machine machine;
    uint64_t start = machine.cpu.clock;
    for (auto _ : state)
        for (int i = 0; i < 1000000; ++i)
            machine.cpu.runStep();
    report(state, machine.cpu, start);
}
BENCHMARK(Cpu8080_StepsWithoutScheduler)->Unit(benchmark::kMillisecond);

} // namespace
