// The Z80 in emulated MHz through the whole path a machine uses: the scheduler
// picks the processor, the processor reaches 64 KiB of Ram through an
// AddrSpace. One master-clock tick is one processor clock.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "cpu/CpuZ80.h"
#include "support/TestEmulation.h"

namespace {

constexpr int64_t frequency = 4000000;
constexpr uint64_t ticksPerIteration = 10000000;

// A loop of the usual mix: memory through HL, DE and IX, a shift, a call with
// pushes and pops, DJNZ; about 10 clocks an instruction.
constexpr std::initializer_list<uint8_t> mixedLoop = {
    0x31, 0x00, 0xF0,       // 0100 LD SP,F000
    0xDD, 0x21, 0x00, 0x50, // 0103 LD IX,5000
    0x21, 0x00, 0x40,       // 0107 LD HL,4000
    0x11, 0x00, 0x60,       // 010A LD DE,6000
    0x06, 0x00,             // 010D LD B,0
    0x7E,                   // 010F LD A,(HL)
    0xDD, 0x86, 0x01,       // 0110 ADD A,(IX+1)
    0xCB, 0x3F,             // 0113 SRL A
    0x12,                   // 0115 LD (DE),A
    0x23,                   // 0116 INC HL
    0x13,                   // 0117 INC DE
    0xCD, 0x20, 0x01,       // 0118 CALL 0120
    0x10, 0xF2,             // 011B DJNZ 010F
    0xC3, 0x07, 0x01,       // 011D JP 0107
    0xC5,                   // 0120 PUSH BC
    0x4F,                   // 0121 LD C,A
    0x3A, 0x00, 0x50,       // 0122 LD A,(5000)
    0xA9,                   // 0125 XOR C
    0x32, 0x00, 0x50,       // 0126 LD (5000),A
    0xC1,                   // 0129 POP BC
    0xC9,                   // 012A RET
};

// Short register instructions only: the worst case for per-step overhead,
// about 5 clocks an instruction.
constexpr std::initializer_list<uint8_t> registerLoop = {
    0x3C,             // 0100 INC A
    0x80,             // 0101 ADD A,B
    0x47,             // 0102 LD B,A
    0xA9,             // 0103 XOR C
    0x4F,             // 0104 LD C,A
    0x0D,             // 0105 DEC C
    0x17,             // 0106 RLA
    0xC3, 0x00, 0x01, // 0107 JP 0100
};

void runZ80(benchmark::State& state, std::initializer_list<uint8_t> program)
{
    TestEmulation emulation(frequency);
    AddrSpace bus;
    Ram ram(0x10000);
    bus.addRange(0x0000, 0xFFFF, &ram, 0);
    CpuZ80 cpu;
    cpu.setFrequency(frequency);
    cpu.setAddrSpace(&bus);
    cpu.setStartAddr(0x0100);
    cpu.reset();
    uint8_t* memory = ram.getBuffer();
    int addr = 0x0100;
    for (uint8_t b : program)
        memory[addr++] = b;

    uint64_t ticks = 0;
    for (auto _ : state) {
        emulation->runTicks(ticksPerIteration);
        ticks += ticksPerIteration;
    }
    state.counters["emulatedMHz"] =
        benchmark::Counter(static_cast<double>(ticks) / 1e6, benchmark::Counter::kIsRate);
}

void BM_CpuZ80MixedLoop(benchmark::State& state)
{
    runZ80(state, mixedLoop);
}
BENCHMARK(BM_CpuZ80MixedLoop)->Unit(benchmark::kMillisecond);

void BM_CpuZ80RegisterLoop(benchmark::State& state)
{
    runZ80(state, registerLoop);
}
BENCHMARK(BM_CpuZ80RegisterLoop)->Unit(benchmark::kMillisecond);

} // namespace
