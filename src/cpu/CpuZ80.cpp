#include "cpu/CpuZ80.h"

#include <bit>

#include "core/Emulation.h"
#include "cpu/CpuWaits.h"
#include "cpu/CpuZ80Forms.h"

// The register pairs overlay their two halves in host byte order.
static_assert(std::endian::native == std::endian::little, "CpuZ80::Pair needs a little-endian host");

namespace {
constexpr uint8_t opcodeHalt = 0x76;
// Interrupt response: modes 0 and 1 restart at rstNumber x 8 in 11 clocks;
// mode 2 fetches a vector in 19 clocks (charged as an EX (SP),HL to a wait
// model) plus the 11 of the jump.
constexpr int rstClocks = 11;
constexpr int vectorClocks = 19;
constexpr int vectorWaitsOpcode = 0xE3;
constexpr uint8_t vectorLowByte = 0xFF;
} // namespace

CpuZ80::CpuZ80()
{
    cbRegisters[0] = &B();
    cbRegisters[1] = &C();
    cbRegisters[2] = &D();
    cbRegisters[3] = &E();
    cbRegisters[4] = &H();
    cbRegisters[5] = &L();
    cbRegisters[6] = nullptr; // the memory operand
    cbRegisters[7] = &A();
}

void CpuZ80::reset()
{
    af.w = bc.w = de.w = hl.w = 0;
    altAF.w = altBC.w = altDE.w = altHL.w = 0;
    ir = 0;
    ix.w = iy.w = sp.w = 0;
    afIndex = regSetIndex = 0;
    im = 0;
    iff = 0;
    eiDelay = 0;
    stackAccess = false;
    pc = static_cast<uint16_t>(startAddr);
    notifyInte(false);
}

int CpuZ80::interrupt(int rstNumber)
{
    if (!iff)
        return 0;
    syncBusPages();
    iff = 0;
    notifyInte(false);
    // No halted state: a HALT sits on itself, and the interrupt leaves it at
    // the moment the request comes.
    if (read8(pc) == opcodeHalt) {
        ++pc;
        clock = theEmulation->getCurClock();
    }
    uint64_t start = clock;
    push(pc);
    if (im == 2) {
        uint16_t vector = static_cast<uint16_t>((ir & 0xFF00) | vectorLowByte);
        uint8_t high = read8(static_cast<uint16_t>(vector + 1));
        uint8_t low = read8(vector);
        pc = static_cast<uint16_t>(high << 8 | low);
        clock += static_cast<uint64_t>(vectorClocks) * clockDivider;
        if (cpuWaits)
            clock += static_cast<uint64_t>(static_cast<int64_t>(clockDivider) *
                                           cpuWaits->instructionWaits(0, vectorWaitsOpcode, vectorClocks));
    } else {
        pc = static_cast<uint16_t>((rstNumber * 8) & 0xFFFF);
    }
    clock += static_cast<uint64_t>(rstClocks) * clockDivider;
    return static_cast<int>(clock - start);
}

void CpuZ80::ret()
{
    syncBusPages();
    pc = pop();
}
