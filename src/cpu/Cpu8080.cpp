/*
 * Implements the 8080's reset, flag packing, clockless return and interrupt acceptance. The last
 * two run outside an instruction, so they sync the bus pages themselves before touching the stack.
 */
#include "cpu/Cpu8080.h"

#include "core/Emulation.h"
#include "cpu/Cpu8080Forms.h"

void Cpu8080::reset()
{
    // A, BC, DE, HL and SP keep their contents, as on the chip.
    flagC = flagP = flagAC = flagZ = flagS = 0;
    pc = static_cast<uint16_t>(startAddr);
    statusWord = statusIdle;
    inte = false;
    eiDelay = 0;
    notifyInte(false);
}

uint8_t Cpu8080::packFlags() const
{
    using namespace cpu8080;
    // With only Z and P set the result is 0x46, as bit 1 always reads 1.
    return static_cast<uint8_t>((flagS ? flagBitS : 0) | (flagZ ? flagBitZ : 0) | (flagAC ? flagBitAC : 0) |
                                (flagP ? flagBitP : 0) | flagBitOne | (flagC ? flagBitC : 0));
}

void Cpu8080::unpackFlags(uint8_t f)
{
    using namespace cpu8080;
    flagS = (f & flagBitS) != 0;
    flagZ = (f & flagBitZ) != 0;
    flagAC = (f & flagBitAC) != 0;
    flagP = (f & flagBitP) != 0;
    flagC = (f & flagBitC) != 0;
}

uint16_t Cpu8080::getAF()
{
    // The low half of af is stale between calls; the flag cells hold the truth.
    af.b.l = packFlags();
    return af.w;
}

void Cpu8080::setAF(uint16_t value)
{
    af.w = value;
    unpackFlags(af.b.l);
}

void Cpu8080::ret()
{
    syncBusPages();
    pc = pop();
    // pop leaves the stack-read status behind, which would make later accesses look like stack
    // accesses.
    statusWord = statusIdle;
}

int Cpu8080::interrupt(int rstNumber)
{
    if (!inte)
        return 0;
    syncBusPages();
    inte = false;
    notifyInte(false);
    // A halted processor sits on its HLT; it resumes after it, at the moment
    // of the interrupt.
    if (memRead(pc) == cpu8080::opcodeHlt) {
        ++pc;
        clock = theEmulation->getCurClock();
    }
    // Taken after the halt adjustment, so the answer excludes the time spent halted.
    uint64_t before = clock;
    push(pc);
    statusWord = statusIdle;
    // Request 7 restarts at 0x38.
    pc = static_cast<uint16_t>(rstNumber * cpu8080::rstSpacing);
    clock += static_cast<uint64_t>(clockDivider) * cpu8080::interruptClocks;
    return static_cast<int>(clock - before);
}
