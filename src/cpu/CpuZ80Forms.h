#pragma once
// The Z80's bus access and instruction forms, inline for the decoder. Every
// memory access is one byte on the bus, in the chip's order as the machines see
// it: straight into plain memory where the address space maps a page onto it,
// otherwise one memRead or memWrite, which may cost wait states.
#include "cpu/CpuZ80.h"
#include "cpu/CpuZ80Alu.h"

// --- Bus access ---

inline uint8_t CpuZ80::read8(uint16_t addr)
{
    return busRead(addr);
}

inline void CpuZ80::write8(uint16_t addr, uint8_t value)
{
    busWrite(addr, value);
}

inline uint8_t CpuZ80::fetchByte()
{
    return read8(pc++);
}

// 16-bit operands are read high byte first.
inline uint16_t CpuZ80::fetchWord()
{
    uint8_t high = read8(static_cast<uint16_t>(pc + 1));
    uint8_t low = read8(pc);
    pc = static_cast<uint16_t>(pc + 2);
    return static_cast<uint16_t>(high << 8 | low);
}

inline uint16_t CpuZ80::indexedAddr(const Pair& index)
{
    return static_cast<uint16_t>(index.w + static_cast<int8_t>(fetchByte()));
}

inline uint16_t CpuZ80::load16(uint16_t addr)
{
    uint8_t high = read8(static_cast<uint16_t>(addr + 1));
    uint8_t low = read8(addr);
    return static_cast<uint16_t>(high << 8 | low);
}

inline void CpuZ80::store16(uint16_t addr, uint16_t value)
{
    write8(addr, static_cast<uint8_t>(value));
    write8(static_cast<uint16_t>(addr + 1), static_cast<uint8_t>(value >> 8));
}

// Decoders that map the stack apart see stackAccess during these accesses.
inline void CpuZ80::push(uint16_t value)
{
    stackAccess = true;
    --sp.w;
    write8(sp.w, static_cast<uint8_t>(value >> 8));
    --sp.w;
    write8(sp.w, static_cast<uint8_t>(value));
    stackAccess = false;
}

inline uint16_t CpuZ80::pop()
{
    stackAccess = true;
    uint8_t low = read8(sp.w++);
    uint8_t high = read8(sp.w++);
    stackAccess = false;
    return static_cast<uint16_t>(high << 8 | low);
}

// The (C) forms put register C alone on the port bus.
inline uint8_t CpuZ80::inPortC()
{
    return ioRead(C());
}

inline void CpuZ80::outPortC(uint8_t value)
{
    ioWrite(C(), value);
}

// --- 8-bit arithmetic and logic ---

inline void CpuZ80::addA(uint8_t v) { A() = z80::add8(A(), v, 0, F()); }
inline void CpuZ80::adcA(uint8_t v) { A() = z80::add8(A(), v, carry(), F()); }
inline void CpuZ80::subA(uint8_t v) { A() = z80::sub8(A(), v, 0, F()); }
inline void CpuZ80::sbcA(uint8_t v) { A() = z80::sub8(A(), v, carry(), F()); }
inline void CpuZ80::andA(uint8_t v) { A() = z80::and8(A(), v, F()); }
inline void CpuZ80::xorA(uint8_t v) { A() = z80::xor8(A(), v, F()); }
inline void CpuZ80::orA(uint8_t v) { A() = z80::or8(A(), v, F()); }
inline void CpuZ80::cpA(uint8_t v) { z80::cp8(A(), v, F()); }
inline void CpuZ80::incR(uint8_t& r) { r = z80::inc8(r, F()); }
inline void CpuZ80::decR(uint8_t& r) { r = z80::dec8(r, F()); }

// Read once, write once.
inline void CpuZ80::incMem(uint16_t addr)
{
    write8(addr, z80::inc8(read8(addr), F()));
}

inline void CpuZ80::decMem(uint16_t addr)
{
    write8(addr, z80::dec8(read8(addr), F()));
}

// --- 16-bit arithmetic ---

inline void CpuZ80::addRR(Pair& dest, uint16_t v) { dest.w = z80::add16(dest.w, v, F()); }
inline void CpuZ80::adcHL(uint16_t v) { hl.w = z80::adc16(hl.w, v, carry(), F()); }
inline void CpuZ80::sbcHL(uint16_t v) { hl.w = z80::sbc16(hl.w, v, carry(), F()); }

// --- Jumps, calls, returns ---

constexpr int takenExtraJr = 5;
constexpr int takenExtraCall = 7;
constexpr int takenExtraRet = 6;
constexpr int repeatExtra = 5;
constexpr uint8_t rstTargetMask = 0x38;

// A condition that fails reads no operand: the operand bytes are skipped.
inline int CpuZ80::jrIf(bool condition)
{
    if (!condition) {
        ++pc;
        return 0;
    }
    int8_t offset = static_cast<int8_t>(fetchByte());
    pc = static_cast<uint16_t>(pc + offset);
    return takenExtraJr;
}

inline int CpuZ80::djnz()
{
    return jrIf(--B() != 0);
}

inline void CpuZ80::jpIf(bool condition)
{
    if (condition)
        pc = fetchWord();
    else
        pc = static_cast<uint16_t>(pc + 2);
}

// The target is read before the return address is pushed.
inline int CpuZ80::callIf(bool condition)
{
    if (!condition) {
        pc = static_cast<uint16_t>(pc + 2);
        return 0;
    }
    uint16_t target = fetchWord();
    push(pc);
    pc = target;
    return takenExtraCall;
}

inline int CpuZ80::retIf(bool condition)
{
    if (!condition)
        return 0;
    pc = pop();
    return takenExtraRet;
}

inline void CpuZ80::rst(uint8_t opcode)
{
    push(pc);
    pc = opcode & rstTargetMask;
}

// --- Exchanges ---

// Reads SP, SP+1, then writes the old high byte at SP+1 and the low at SP.
inline void CpuZ80::exSP(Pair& pair)
{
    stackAccess = true;
    uint8_t low = read8(sp.w);
    uint8_t high = read8(static_cast<uint16_t>(sp.w + 1));
    write8(static_cast<uint16_t>(sp.w + 1), pair.b.h);
    write8(sp.w, pair.b.l);
    stackAccess = false;
    pair.w = static_cast<uint16_t>(high << 8 | low);
}

inline void CpuZ80::exAF()
{
    Pair t = af;
    af = altAF;
    altAF = t;
    afIndex ^= 1;
}

inline void CpuZ80::exx()
{
    Pair t = bc;
    bc = altBC;
    altBC = t;
    t = de;
    de = altDE;
    altDE = t;
    t = hl;
    hl = altHL;
    altHL = t;
    regSetIndex ^= 1;
}

// --- Special accumulator and ED forms ---

inline void CpuZ80::neg() { A() = z80::sub8(0, A(), 0, F()); }

inline void CpuZ80::rrd()
{
    uint8_t m = read8(hl.w);
    write8(hl.w, static_cast<uint8_t>((A() << 4) | (m >> 4)));
    A() = static_cast<uint8_t>((A() & 0xF0) | (m & 0x0F));
    F() = z80::flagsKeepCarrySZXYP(A(), F());
}

inline void CpuZ80::rld()
{
    uint8_t m = read8(hl.w);
    write8(hl.w, static_cast<uint8_t>((m << 4) | (A() & 0x0F)));
    A() = static_cast<uint8_t>((A() & 0xF0) | (m >> 4));
    F() = z80::flagsKeepCarrySZXYP(A(), F());
}

inline void CpuZ80::loadAFromIR(uint8_t v)
{
    A() = v;
    F() = z80::flagsLoadIR(v, (iff & iff2Bit) != 0, F());
}

// RETI and RETN copy IFF2 to IFF1; with both always equal that keeps iff.
inline void CpuZ80::retFromInterrupt()
{
    iff = (iff & iff2Bit) ? iffBoth : 0;
    pc = pop();
}

// --- HALT, EI, DI ---

// HALT stays on itself; an accepted interrupt moves PC past it.
inline void CpuZ80::halt()
{
    --pc;
    if (debugOnHalt)
        requestDebugger();
}

// EI itself and the instruction after it run with interrupts still off.
constexpr int eiDelayInstructions = 2;

inline void CpuZ80::ei()
{
    iff = 0;
    eiDelay = eiDelayInstructions;
    notifyInte(true);
}

inline void CpuZ80::di()
{
    iff = 0;
    eiDelay = 0;
    notifyInte(false);
}

// EI enables interrupts at the end of the instruction after it.
inline void CpuZ80::endInstruction()
{
    if (eiDelay && --eiDelay == 0) {
        iff = iffBoth;
        notifyInte(true);
    }
}

// --- Block instructions (step +1 for the I forms, -1 for the D forms) ---

inline void CpuZ80::blockLoad(int step)
{
    uint8_t v = read8(hl.w);
    write8(de.w, v);
    hl.w = static_cast<uint16_t>(hl.w + step);
    de.w = static_cast<uint16_t>(de.w + step);
    --bc.w;
    F() = z80::flagsBlockLoad(v, A(), bc.w, F());
}

inline void CpuZ80::blockCompare(int step)
{
    uint8_t v = read8(hl.w);
    hl.w = static_cast<uint16_t>(hl.w + step);
    --bc.w;
    F() = z80::flagsBlockCompare(A(), v, bc.w, F());
}

inline void CpuZ80::blockIn(int step)
{
    uint8_t v = inPortC();
    write8(hl.w, v);
    hl.w = static_cast<uint16_t>(hl.w + step);
    --B();
    F() = z80::flagsBlockIo(B(), F());
}

inline void CpuZ80::blockOut(int step)
{
    uint8_t v = read8(hl.w);
    outPortC(v);
    hl.w = static_cast<uint16_t>(hl.w + step);
    --B();
    F() = z80::flagsBlockIo(B(), F());
}

// A repeating block instruction runs again in the next step: PC goes back onto
// its two bytes, so interrupts and other devices run between the transfers.
inline int CpuZ80::repeatIf(bool condition)
{
    if (!condition)
        return 0;
    pc = static_cast<uint16_t>(pc - 2);
    return repeatExtra;
}

// OTIR and OTDR send the whole block in one step, 256 bytes when B is 0.
inline void CpuZ80::otirBlock(int step)
{
    int count = B() ? B() : 256;
    for (int i = 0; i < count; ++i) {
        outPortC(read8(hl.w));
        hl.w = static_cast<uint16_t>(hl.w + step);
    }
    B() = 0;
    F() |= z80::flagZ | z80::flagN;
}
