#pragma once
// The 8080's bus access, ALU and instruction forms, inlined into the step.
// Every memory access is one read8 or write8 (one memRead or memWrite where
// the page is not plain memory), in the order the chip makes them.
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080Tables.h"

// The forms are small and the step is one big switch: without the attribute
// the compiler keeps some of them as calls, which costs the hot path dearly.
#define KADMI_FORM_INLINE [[gnu::always_inline]] inline

// --- Bus access ------------------------------------------------------------------

template <bool mayWait> KADMI_FORM_INLINE uint8_t Cpu8080::fetch8()
{
    return read8<mayWait>(pc++);
}

// The chip reads a 16-bit operand high byte first.
template <bool mayWait> KADMI_FORM_INLINE uint16_t Cpu8080::readOperandWord()
{
    uint8_t high = read8<mayWait>(static_cast<uint16_t>(pc + 1));
    uint8_t low = read8<mayWait>(pc);
    return static_cast<uint16_t>(high << 8 | low);
}

template <bool mayWait> KADMI_FORM_INLINE uint16_t Cpu8080::fetchWord()
{
    uint16_t value = readOperandWord<mayWait>();
    pc += 2;
    return value;
}

// Every access under a stack status word goes through stackRead or
// stackWrite, so that a bus mapping the stack apart sees each of them.
template <bool mayWait> KADMI_FORM_INLINE uint16_t Cpu8080::readOperandWordUnderStackStatus()
{
    uint8_t high = stackRead<mayWait>(static_cast<uint16_t>(pc + 1));
    uint8_t low = stackRead<mayWait>(pc);
    return static_cast<uint16_t>(high << 8 | low);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::push(uint16_t value)
{
    statusWord = statusStackWrite;
    sp.w -= 2;
    stackWrite<mayWait>(sp.w, static_cast<uint8_t>(value));
    stackWrite<mayWait>(static_cast<uint16_t>(sp.w + 1), static_cast<uint8_t>(value >> 8));
}

template <bool mayWait> KADMI_FORM_INLINE uint16_t Cpu8080::pop()
{
    statusWord = statusStackRead;
    uint8_t high = stackRead<mayWait>(static_cast<uint16_t>(sp.w + 1));
    uint8_t low = stackRead<mayWait>(sp.w);
    sp.w += 2;
    return static_cast<uint16_t>(high << 8 | low);
}

// --- ALU ---------------------------------------------------------------------------

KADMI_FORM_INLINE void Cpu8080::setSZP(uint8_t result)
{
    flagS = result >> 7;
    flagZ = result == 0;
    flagP = cpu8080::parityTable[result];
}

KADMI_FORM_INLINE void Cpu8080::addA(uint8_t value, uint8_t carry)
{
    unsigned sum = A() + value + carry;
    uint8_t result = static_cast<uint8_t>(sum);
    flagC = static_cast<uint8_t>(sum >> 8);
    flagAC = cpu8080::halfCarryTable[cpu8080::halfCarryIndex(A(), value, result)];
    setSZP(result);
    A() = result;
}

// The borrow is bit 8 of the 9-bit difference; AC is set when no borrow
// leaves bit 3, the inverse of the borrow table.
KADMI_FORM_INLINE uint8_t Cpu8080::subtract(uint8_t value, uint8_t borrow)
{
    unsigned difference = static_cast<unsigned>(A()) - value - borrow;
    uint8_t result = static_cast<uint8_t>(difference);
    flagC = (difference >> 8) & 1;
    flagAC = 1 - cpu8080::subHalfCarryTable[cpu8080::halfCarryIndex(A(), value, result)];
    setSZP(result);
    return result;
}

// The chip's AND sets AC from bit 3 of the operands' OR.
KADMI_FORM_INLINE void Cpu8080::anaA(uint8_t value)
{
    flagAC = ((A() | value) >> 3) & 1;
    A() &= value;
    flagC = 0;
    setSZP(A());
}

KADMI_FORM_INLINE void Cpu8080::xraA(uint8_t value)
{
    A() ^= value;
    flagC = 0;
    flagAC = 0;
    setSZP(A());
}

KADMI_FORM_INLINE void Cpu8080::oraA(uint8_t value)
{
    A() |= value;
    flagC = 0;
    flagAC = 0;
    setSZP(A());
}

KADMI_FORM_INLINE void Cpu8080::inr(uint8_t& r)
{
    ++r;
    flagAC = (r & cpu8080::lowNibble) == 0;
    setSZP(r);
}

KADMI_FORM_INLINE void Cpu8080::dcr(uint8_t& r)
{
    flagAC = (r & cpu8080::lowNibble) != 0;
    --r;
    setSZP(r);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::inrM()
{
    uint8_t value = read8<mayWait>(hl.w);
    inr(value);
    write8<mayWait>(hl.w, value);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::dcrM()
{
    uint8_t value = read8<mayWait>(hl.w);
    dcr(value);
    write8<mayWait>(hl.w, value);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::mviM()
{
    uint8_t value = fetch8<mayWait>();
    write8<mayWait>(hl.w, value);
}

KADMI_FORM_INLINE void Cpu8080::dad(uint16_t value)
{
    unsigned sum = static_cast<unsigned>(hl.w) + value;
    flagC = static_cast<uint8_t>(sum >> 16);
    hl.w = static_cast<uint16_t>(sum);
}

KADMI_FORM_INLINE void Cpu8080::daa()
{
    using namespace cpu8080;
    uint8_t a = A();
    uint8_t low = a & lowNibble;
    uint8_t adjust = (flagAC || low > largestDecimalDigit) ? lowAdjust : 0;
    if (flagC || a > largestUnadjustedHigh || ((a >> 4) == largestDecimalDigit && low > largestDecimalDigit)) {
        adjust |= highAdjust;
        flagC = 1;
    }
    uint8_t result = static_cast<uint8_t>(a + adjust);
    // The carry table without the operand's bit.
    flagAC = halfCarryTable[halfCarryIndex(a, 0, result)];
    setSZP(result);
    A() = result;
}

KADMI_FORM_INLINE void Cpu8080::rlc()
{
    flagC = A() >> 7;
    A() = static_cast<uint8_t>(A() << 1 | flagC);
}

KADMI_FORM_INLINE void Cpu8080::rrc()
{
    flagC = A() & 1;
    A() = static_cast<uint8_t>(A() >> 1 | flagC << 7);
}

KADMI_FORM_INLINE void Cpu8080::ral()
{
    uint8_t oldCarry = flagC;
    flagC = A() >> 7;
    A() = static_cast<uint8_t>(A() << 1 | oldCarry);
}

KADMI_FORM_INLINE void Cpu8080::rar()
{
    uint8_t oldCarry = flagC;
    flagC = A() & 1;
    A() = static_cast<uint8_t>(A() >> 1 | oldCarry << 7);
}

// --- Loads and stores --------------------------------------------------------------

// The chip reads LHLD's and SHLD's address twice, once for each byte, so each
// instruction makes six accesses; PC ends past the operand.
template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::lhld()
{
    uint16_t addr = readOperandWord<mayWait>();
    H() = read8<mayWait>(static_cast<uint16_t>(addr + 1));
    addr = readOperandWord<mayWait>();
    L() = read8<mayWait>(addr);
    pc += 2;
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::shld()
{
    uint16_t addr = readOperandWord<mayWait>();
    write8<mayWait>(addr, L());
    addr = readOperandWord<mayWait>();
    write8<mayWait>(static_cast<uint16_t>(addr + 1), H());
    pc += 2;
}

// --- Jumps, calls and returns ------------------------------------------------------

// A jump not taken reads no operand.
template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::jmpIf(bool condition)
{
    if (condition)
        pc = readOperandWord<mayWait>();
    else
        pc += 2;
}

// The return address goes on the stack before the target is read, so the
// target reads still carry the stack-write status.
template <bool mayWait> KADMI_FORM_INLINE int Cpu8080::callIf(bool condition)
{
    if (!condition) {
        pc += 2;
        return cpu8080::callNotTakenClocks;
    }
    push<mayWait>(static_cast<uint16_t>(pc + 2));
    pc = readOperandWordUnderStackStatus<mayWait>();
    return cpu8080::instructionClocks[cpu8080::opcodeCall];
}

template <bool mayWait> KADMI_FORM_INLINE int Cpu8080::retIf(bool condition)
{
    if (!condition)
        return cpu8080::retNotTakenClocks;
    pc = pop<mayWait>();
    return cpu8080::instructionClocks[cpu8080::opcodeRnz];
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::rst(int n)
{
    push<mayWait>(pc);
    pc = static_cast<uint16_t>(n * cpu8080::rstSpacing);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::pushPsw()
{
    af.b.l = packFlags();
    push<mayWait>(af.w);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::popPsw()
{
    af.w = pop<mayWait>();
    unpackFlags(af.b.l);
}

// Reads SP + 1 and SP as a pop does, then writes L at SP and H at SP + 1 as a
// push does, so SP ends where it was.
template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::xthl()
{
    uint16_t value = pop<mayWait>();
    push<mayWait>(hl.w);
    hl.w = value;
}

// --- I/O and control ---------------------------------------------------------------

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::in()
{
    statusWord = statusInput;
    uint8_t port = fetch8<mayWait>();
    A() = ioRead(port);
}

template <bool mayWait> KADMI_FORM_INLINE void Cpu8080::out()
{
    uint8_t port = fetch8<mayWait>();
    ioWrite(port, A());
}

// HLT stays on itself: the same HLT runs every step until an interrupt is
// accepted (interrupt() moves PC past it).
KADMI_FORM_INLINE void Cpu8080::hlt()
{
    --pc;
    if (debugOnHalt)
        requestDebugger();
}

KADMI_FORM_INLINE void Cpu8080::ei()
{
    inte = false;
    eiDelay = 2;
    notifyInte(true);
}

KADMI_FORM_INLINE void Cpu8080::di()
{
    inte = false;
    eiDelay = 0;
    notifyInte(false);
}

// An undocumented opcode under "debugOnIllegalCmd": not executed, PC back on
// it, no clocks, so resuming stops on it again.
KADMI_FORM_INLINE int Cpu8080::illegalOpcode()
{
    --pc;
    statusWord = statusIdle;
    --instructionCount; // the step counts it, but it did not run
    requestDebugger();
    return 0;
}

KADMI_FORM_INLINE void Cpu8080::countDownEi()
{
    if (--eiDelay == 0) {
        inte = true;
        notifyInte(true);
    }
}
