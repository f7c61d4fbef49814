/*
 * Copies the processor's registers, then uses those copies as addresses to read stack words and
 * rows of memory from the bus, so the registers must be fetched first.
 */
#include "debugger/CpuSnapshot.h"

#include "core/AddressableDevice.h"
#include "cpu/Cpu8080Compatible.h"
#include "cpu/CpuZ80.h"

namespace {
uint16_t readWord(AddressableDevice& bus, uint16_t addr)
{
    // Low byte first; the cast wraps the second address, so a word at 0xFFFF takes its high byte
    // from 0x0000.
    return static_cast<uint16_t>(bus.readByte(addr) | bus.readByte(static_cast<uint16_t>(addr + 1)) << 8);
}
} // namespace

uint16_t CpuSnapshot::rowAddress(int row) const
{
    switch (row) {
    case SR_HL: return hl;
    case SR_BC: return bc;
    case SR_DE: return de;
    case SR_SP: return sp;
    case SR_WORD_AT_HL: return wordAtHL;
    case SR_WORD_AT_SP: return wordAtSP;
    case SR_IX: return ix;
    default: return iy;
    }
}

void CpuSnapshot::fetch(Cpu8080Compatible& cpu, CpuZ80* z80, AddressableDevice& bus)
{
    af = cpu.getAF();
    bc = cpu.getBC();
    de = cpu.getDE();
    hl = cpu.getHL();
    sp = cpu.getSP();
    pc = cpu.getPC();
    for (int f = 0; f < SF_COUNT; ++f)
        flags[f] = (af >> flagBits[f]) & 1;
    inte = cpu.getInte();
    // Without a Z80 these fields keep their earlier values.
    if (z80) {
        altAF = z80->getAltAF();
        altBC = z80->getAltBC();
        altDE = z80->getAltDE();
        altHL = z80->getAltHL();
        ix = z80->getIX();
        iy = z80->getIY();
        i = z80->getI();
        im = z80->getIM();
    }
    for (int k = 0; k < stackWords; ++k)
        stack[k] = readWord(bus, static_cast<uint16_t>(sp + 2 * k));
    // Both words must be read before the rows, since rowAddress returns them as row addresses.
    wordAtHL = readWord(bus, hl);
    wordAtSP = readWord(bus, sp);
    const int rowCount = z80 ? SR_COUNT : SR_IX;
    for (int row = 0; row < rowCount; ++row) {
        // The cast wraps below zero: with HL at 0, its row starts rowBefore bytes below 0x10000.
        uint16_t start = static_cast<uint16_t>(rowAddress(row) - rowBefore);
        for (int k = 0; k < rowLength; ++k)
            rows[row][k] = bus.readByte(static_cast<uint16_t>(start + k));
    }
}
