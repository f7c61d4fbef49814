// Runs a CP/M program on the project's own classes: a 64 KiB Ram behind an
// AddrSpace, a processor, the scheduler, a hook at 0x0005 serving the console
// calls (C=2: the character in E; C=9: the text at DE up to '$') and a hook at
// 0x0000 ending the run. Prints the program's output, then
// "clocks: N instructions: M"; exits 0 when the program ended by itself.
//
//   cpmrun 8080 FILE [CLOCKS]
//   cpmrun z80 FILE [CLOCKS]
//
// CLOCKS stops the run after that many processor clocks (for profiling a
// part of a long exerciser); the run then counts as not ended by itself.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "bus/AddrSpace.h"
#include "bus/Ram.h"
#include "core/Emulation.h"
#include "cpu/Cpu8080.h"
#include "cpu/CpuHook.h"
#include "cpu/CpuZ80.h"
#include "host/Pal.h"
#include "support/RecordingHost.h"

namespace {

constexpr int memorySize = 0x10000;
constexpr int loadAddr = 0x0100;
constexpr int warmBootAddr = 0x0000;
constexpr int bdosAddr = 0x0005;
// Where the BDOS entry jumps: programs take the top of their memory from the
// word at 0x0006 and put their stack below it.
constexpr int bdosTop = 0xF000;
constexpr int initialStack = 0xEFF0;
constexpr uint8_t opcodeJmp = 0xC3;
constexpr uint8_t opcodeRet = 0xC9;
constexpr int bdosPrintChar = 2;
constexpr int bdosPrintString = 9;
constexpr int64_t masterFrequency = 2000000;
constexpr uint64_t ticksPerRun = 1000000000;
// A program that never returns to 0 is stopped here (8080EXM needs about 2.3e10).
constexpr uint64_t defaultClockLimit = 200000000000ULL;

// A processor that counts its steps; the hooks count the steps they take, so
// the instructions are the difference.
template <class Base>
class CountingCpu : public Base {
public:
    void runStep() override
    {
        Base::runStep();
        ++steps;
    }
    uint64_t steps = 0;
};

class BdosHook : public CpuHook {
public:
    BdosHook(Ram& memory) : CpuHook(bdosAddr), memory(memory) {}
    bool trigger() override
    {
        auto* cpu8080 = static_cast<Cpu8080Compatible*>(cpu);
        int function = cpu8080->getBC() & 0xFF;
        if (function == bdosPrintChar) {
            std::putchar(cpu8080->getDE() & 0xFF);
        } else if (function == bdosPrintString) {
            const uint8_t* bytes = memory.getBuffer();
            for (int addr = cpu8080->getDE(), count = 0; bytes[addr] != '$' && count < memorySize; addr = (addr + 1) & 0xFFFF, ++count)
                std::putchar(bytes[addr]);
        }
        cpu8080->ret();
        ++taken;
        return true;
    }
    uint64_t taken = 0;

private:
    Ram& memory;
};

class ExitHook : public CpuHook {
public:
    ExitHook() : CpuHook(warmBootAddr) {}
    bool trigger() override
    {
        // Stops the scheduler; PC stays at 0.
        finished = true;
        theEmulation->setDebugRequest(cpu);
        return true;
    }
    bool finished = false;
};

template <class Processor>
int runProgram(const std::string& fileName, uint64_t clockLimit)
{
    // The test host stands in for a front end; the run logs nothing to it.
    recordingHost().clear();
    Emulation emulation(0, nullptr);
    emulation.setFrequency(masterFrequency);

    Ram ram(memorySize);
    int size = 0;
    uint8_t* program = palReadFile(fileName, size, false);
    if (!program) {
        std::fprintf(stderr, "cpmrun: cannot read %s\n", fileName.c_str());
        return 2;
    }
    if (size > memorySize - loadAddr) {
        delete[] program;
        std::fprintf(stderr, "cpmrun: %s does not fit in memory\n", fileName.c_str());
        return 2;
    }
    uint8_t* memory = ram.getBuffer();
    std::memcpy(memory + loadAddr, program, static_cast<size_t>(size));
    delete[] program;
    memory[bdosAddr] = opcodeJmp;
    memory[bdosAddr + 1] = bdosTop & 0xFF;
    memory[bdosAddr + 2] = bdosTop >> 8;
    memory[bdosTop] = opcodeRet;

    AddrSpace space;
    space.addRange(0, memorySize - 1, &ram, 0);

    CountingCpu<Processor> cpu;
    cpu.setAddrSpace(&space);
    cpu.setStartAddr(loadAddr);
    cpu.reset();
    // The program's final RET goes to the warm boot.
    cpu.setSP(initialStack);
    memory[initialStack] = warmBootAddr & 0xFF;
    memory[initialStack + 1] = warmBootAddr >> 8;

    BdosHook bdos(ram);
    bdos.setName("bdos");
    ExitHook exitHook;
    exitHook.setName("exit");
    cpu.addHook(&bdos);
    cpu.addHook(&exitHook);

    const uint64_t tickLimit = clockLimit * static_cast<uint64_t>(cpu.getClockDivider());
    while (!exitHook.finished && cpu.clock < tickLimit) {
        emulation.runTicks(std::min(ticksPerRun, tickLimit - cpu.clock));
        if (emulation.getDebugRequest() && !exitHook.finished)
            break;
    }
    // A processor that counts its instructions says so; otherwise every step
    // not taken by a hook was one.
    uint64_t instructions = cpu.steps - bdos.taken - (exitHook.finished ? 1 : 0);
    if constexpr (requires { cpu.getInstructionCount(); })
        instructions = cpu.getInstructionCount();
    std::printf("\nclocks: %llu instructions: %llu\n", static_cast<unsigned long long>(cpu.clock / cpu.getClockDivider()),
                static_cast<unsigned long long>(instructions));
    std::fflush(stdout);
    if (!exitHook.finished) {
        std::fprintf(stderr, "cpmrun: the program did not end by itself\n");
        return 1;
    }
    return 0;
}

using Runner = int (*)(const std::string& fileName, uint64_t clockLimit);

struct ProcessorEntry {
    const char* name;
    Runner run;
};

// One line per processor.
constexpr ProcessorEntry processors[] = {
    {"8080", runProgram<Cpu8080>},
    {"z80", runProgram<CpuZ80>},
};

} // namespace

int main(int argc, char** argv)
{
    uint64_t clockLimit = defaultClockLimit;
    if (argc == 4) {
        char* end = nullptr;
        clockLimit = std::strtoull(argv[3], &end, 10);
        if (*argv[3] == '\0' || *end != '\0' || clockLimit == 0)
            argc = 0;
    }
    if (argc == 3 || argc == 4) {
        for (const ProcessorEntry& entry : processors)
            if (std::strcmp(argv[1], entry.name) == 0)
                return entry.run(argv[2], clockLimit);
    }
    std::fprintf(stderr, "usage: cpmrun PROCESSOR FILE [CLOCKS] (PROCESSOR: 8080 or z80)\n");
    return 2;
}
