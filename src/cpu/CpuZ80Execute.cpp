// The Z80's decoder: one line per opcode, naming the instruction form and its
// operands. Clock counts come from the tables in CpuZ80Tables.h; conditional
// and repeating forms answer the clocks they add.
#include "cpu/CpuZ80.h"

#include <algorithm>

#include "core/Emulation.h"
#include "cpu/CpuWaits.h"
#include "cpu/CpuZ80Forms.h"
#include "cpu/CpuZ80Tables.h"

using namespace z80;

namespace {
constexpr uint8_t prefixCB = 0xCB;
constexpr uint8_t prefixED = 0xED;
constexpr uint8_t prefixDD = 0xDD;
constexpr uint8_t prefixFD = 0xFD;
constexpr int regFieldMemory = 6;
} // namespace

// Inside the scheduler's run a step goes on with the next instructions while
// nothing but plain memory is touched, no hook waits at PC and the scheduler
// would pick this processor again: the same instructions at the same times,
// without a pass through the scheduler for each. Outside a run (target 0)
// the step is exactly one instruction.
// The debugger's single step is one instruction too. Nothing in the loop
// changes the wait model, the hooks' switch or the divider.
template <bool withWaits>
[[gnu::always_inline]] inline void CpuZ80::runAhead()
{
    leftPlainMemory = false;
    Emulation* const emulation = theEmulation;
    const uint64_t target = emulation->getRunTarget();
    const bool stepping = stepStop;
    const uint64_t end = clock < target && !stepping ? std::min(runAheadLimit(), target) : 0;
    const bool hooksOn = !hooksDisabled;
    const uint64_t divider = static_cast<uint64_t>(clockDivider);
    // Counted here and added once the run ends: a member would be written
    // back after every instruction.
    uint64_t executed = 0;
    for (;;) {
        if constexpr (withWaits)
            stepWithWaits();
        else
            clock += divider * static_cast<unsigned>(executeInstruction());
        ++executed;
        if (leftPlainMemory || clock >= end || (hooksOn && hasHooksAt(pc)))
            break;
        emulation->advanceCurClock(clock);
    }
    instructionCount += executed;
    if (stepping) [[unlikely]] {
        stepStop = false;
        requestDebugger();
    }
}

// flatten: the bus access, forms and flag algorithms all go inline into the
// step; the prefixed groups stay functions of their own.
[[gnu::flatten]] void CpuZ80::runStep()
{
    if (!hooksDisabled && runHooks(pc))
        return;
    // After the hooks: one that lets the instruction run may have remapped memory.
    syncBusPages();
    if (cpuWaits) [[unlikely]]
        runAheadWithWaits();
    else
        runAhead<false>();
}

// The machines with a wait model have their own copy of the decoder, so that
// the plain one stays lean.
[[gnu::flatten, gnu::noinline]] void CpuZ80::runAheadWithWaits()
{
    runAhead<true>();
}

// The wait model sees the tag of the opcode fetch and both opcode bytes; the
// execution fetches them again as usual.
[[gnu::always_inline]] inline void CpuZ80::stepWithWaits()
{
    int tag = 0;
    uint8_t opcode = noBusValue;
    uint8_t next = noBusValue;
    if (!cpuWaits->readsTag()) {
        opcode = peekByte(pc);
        next = peekByte(static_cast<uint16_t>(pc + 1));
    } else if (addrSpace) {
        opcode = readTaggedOpcode(pc, &tag);
        next = addrSpace->readByte(static_cast<uint16_t>(pc + 1));
    }
    int clocks = executeInstruction();
    int waits = cpuWaits->instructionWaits(tag, opcode | next << 8, clocks);
    clock += static_cast<uint64_t>(static_cast<int64_t>(clockDivider) * (clocks + waits));
}

[[gnu::always_inline]] inline int CpuZ80::executeInstruction()
{
    stackAccess = false;
    uint8_t opcode = fetchByte();
    int clocks = clockTable[opcode];
    switch (opcode) {
    case 0x00: break;                                           // NOP
    case 0x01: bc.w = fetchWord(); break;                       // LD BC,nn
    case 0x02: write8(bc.w, A()); break;                        // LD (BC),A
    case 0x03: ++bc.w; break;                                   // INC BC
    case 0x04: incR(B()); break;                                // INC B
    case 0x05: decR(B()); break;                                // DEC B
    case 0x06: B() = fetchByte(); break;                        // LD B,n
    case 0x07: A() = rotateA<Shift::RLC>(A(), F()); break;      // RLCA
    case 0x08: exAF(); break;                                   // EX AF,AF'
    case 0x09: addRR(hl, bc.w); break;                          // ADD HL,BC
    case 0x0A: A() = read8(bc.w); break;                        // LD A,(BC)
    case 0x0B: --bc.w; break;                                   // DEC BC
    case 0x0C: incR(C()); break;                                // INC C
    case 0x0D: decR(C()); break;                                // DEC C
    case 0x0E: C() = fetchByte(); break;                        // LD C,n
    case 0x0F: A() = rotateA<Shift::RRC>(A(), F()); break;      // RRCA

    case 0x10: clocks += djnz(); break;                         // DJNZ e
    case 0x11: de.w = fetchWord(); break;                       // LD DE,nn
    case 0x12: write8(de.w, A()); break;                        // LD (DE),A
    case 0x13: ++de.w; break;                                   // INC DE
    case 0x14: incR(D()); break;                                // INC D
    case 0x15: decR(D()); break;                                // DEC D
    case 0x16: D() = fetchByte(); break;                        // LD D,n
    case 0x17: A() = rotateA<Shift::RL>(A(), F()); break;       // RLA
    case 0x18: jrIf(true); break;                               // JR e
    case 0x19: addRR(hl, de.w); break;                          // ADD HL,DE
    case 0x1A: A() = read8(de.w); break;                        // LD A,(DE)
    case 0x1B: --de.w; break;                                   // DEC DE
    case 0x1C: incR(E()); break;                                // INC E
    case 0x1D: decR(E()); break;                                // DEC E
    case 0x1E: E() = fetchByte(); break;                        // LD E,n
    case 0x1F: A() = rotateA<Shift::RR>(A(), F()); break;       // RRA

    case 0x20: clocks += jrIf(!flag(flagZ)); break;             // JR NZ,e
    case 0x21: hl.w = fetchWord(); break;                       // LD HL,nn
    case 0x22: store16(fetchWord(), hl.w); break;               // LD (nn),HL
    case 0x23: ++hl.w; break;                                   // INC HL
    case 0x24: incR(H()); break;                                // INC H
    case 0x25: decR(H()); break;                                // DEC H
    case 0x26: H() = fetchByte(); break;                        // LD H,n
    case 0x27: A() = daa(A(), F()); break;                      // DAA
    case 0x28: clocks += jrIf(flag(flagZ)); break;              // JR Z,e
    case 0x29: addRR(hl, hl.w); break;                          // ADD HL,HL
    case 0x2A: hl.w = load16(fetchWord()); break;               // LD HL,(nn)
    case 0x2B: --hl.w; break;                                   // DEC HL
    case 0x2C: incR(L()); break;                                // INC L
    case 0x2D: decR(L()); break;                                // DEC L
    case 0x2E: L() = fetchByte(); break;                        // LD L,n
    case 0x2F: A() = cpl(A(), F()); break;                      // CPL

    case 0x30: clocks += jrIf(!flag(flagC)); break;             // JR NC,e
    case 0x31: sp.w = fetchWord(); break;                       // LD SP,nn
    case 0x32: write8(fetchWord(), A()); break;                 // LD (nn),A
    case 0x33: ++sp.w; break;                                   // INC SP
    case 0x34: incMem(hl.w); break;                             // INC (HL)
    case 0x35: decMem(hl.w); break;                             // DEC (HL)
    case 0x36: write8(hl.w, fetchByte()); break;                // LD (HL),n
    case 0x37: scf(A(), F()); break;                            // SCF
    case 0x38: clocks += jrIf(flag(flagC)); break;              // JR C,e
    case 0x39: addRR(hl, sp.w); break;                          // ADD HL,SP
    case 0x3A: A() = read8(fetchWord()); break;                 // LD A,(nn)
    case 0x3B: --sp.w; break;                                   // DEC SP
    case 0x3C: incR(A()); break;                                // INC A
    case 0x3D: decR(A()); break;                                // DEC A
    case 0x3E: A() = fetchByte(); break;                        // LD A,n
    case 0x3F: ccf(A(), F()); break;                            // CCF

    case 0x40: B() = B(); break;                                // LD B,B
    case 0x41: B() = C(); break;                                // LD B,C
    case 0x42: B() = D(); break;                                // LD B,D
    case 0x43: B() = E(); break;                                // LD B,E
    case 0x44: B() = H(); break;                                // LD B,H
    case 0x45: B() = L(); break;                                // LD B,L
    case 0x46: B() = read8(hl.w); break;                        // LD B,(HL)
    case 0x47: B() = A(); break;                                // LD B,A
    case 0x48: C() = B(); break;                                // LD C,B
    case 0x49: C() = C(); break;                                // LD C,C
    case 0x4A: C() = D(); break;                                // LD C,D
    case 0x4B: C() = E(); break;                                // LD C,E
    case 0x4C: C() = H(); break;                                // LD C,H
    case 0x4D: C() = L(); break;                                // LD C,L
    case 0x4E: C() = read8(hl.w); break;                        // LD C,(HL)
    case 0x4F: C() = A(); break;                                // LD C,A

    case 0x50: D() = B(); break;                                // LD D,B
    case 0x51: D() = C(); break;                                // LD D,C
    case 0x52: D() = D(); break;                                // LD D,D
    case 0x53: D() = E(); break;                                // LD D,E
    case 0x54: D() = H(); break;                                // LD D,H
    case 0x55: D() = L(); break;                                // LD D,L
    case 0x56: D() = read8(hl.w); break;                        // LD D,(HL)
    case 0x57: D() = A(); break;                                // LD D,A
    case 0x58: E() = B(); break;                                // LD E,B
    case 0x59: E() = C(); break;                                // LD E,C
    case 0x5A: E() = D(); break;                                // LD E,D
    case 0x5B: E() = E(); break;                                // LD E,E
    case 0x5C: E() = H(); break;                                // LD E,H
    case 0x5D: E() = L(); break;                                // LD E,L
    case 0x5E: E() = read8(hl.w); break;                        // LD E,(HL)
    case 0x5F: E() = A(); break;                                // LD E,A

    case 0x60: H() = B(); break;                                // LD H,B
    case 0x61: H() = C(); break;                                // LD H,C
    case 0x62: H() = D(); break;                                // LD H,D
    case 0x63: H() = E(); break;                                // LD H,E
    case 0x64: H() = H(); break;                                // LD H,H
    case 0x65: H() = L(); break;                                // LD H,L
    case 0x66: H() = read8(hl.w); break;                        // LD H,(HL)
    case 0x67: H() = A(); break;                                // LD H,A
    case 0x68: L() = B(); break;                                // LD L,B
    case 0x69: L() = C(); break;                                // LD L,C
    case 0x6A: L() = D(); break;                                // LD L,D
    case 0x6B: L() = E(); break;                                // LD L,E
    case 0x6C: L() = H(); break;                                // LD L,H
    case 0x6D: L() = L(); break;                                // LD L,L
    case 0x6E: L() = read8(hl.w); break;                        // LD L,(HL)
    case 0x6F: L() = A(); break;                                // LD L,A

    case 0x70: write8(hl.w, B()); break;                        // LD (HL),B
    case 0x71: write8(hl.w, C()); break;                        // LD (HL),C
    case 0x72: write8(hl.w, D()); break;                        // LD (HL),D
    case 0x73: write8(hl.w, E()); break;                        // LD (HL),E
    case 0x74: write8(hl.w, H()); break;                        // LD (HL),H
    case 0x75: write8(hl.w, L()); break;                        // LD (HL),L
    case 0x76: halt(); break;                                   // HALT
    case 0x77: write8(hl.w, A()); break;                        // LD (HL),A
    case 0x78: A() = B(); break;                                // LD A,B
    case 0x79: A() = C(); break;                                // LD A,C
    case 0x7A: A() = D(); break;                                // LD A,D
    case 0x7B: A() = E(); break;                                // LD A,E
    case 0x7C: A() = H(); break;                                // LD A,H
    case 0x7D: A() = L(); break;                                // LD A,L
    case 0x7E: A() = read8(hl.w); break;                        // LD A,(HL)
    case 0x7F: A() = A(); break;                                // LD A,A

    case 0x80: addA(B()); break;                                // ADD A,B
    case 0x81: addA(C()); break;                                // ADD A,C
    case 0x82: addA(D()); break;                                // ADD A,D
    case 0x83: addA(E()); break;                                // ADD A,E
    case 0x84: addA(H()); break;                                // ADD A,H
    case 0x85: addA(L()); break;                                // ADD A,L
    case 0x86: addA(read8(hl.w)); break;                        // ADD A,(HL)
    case 0x87: addA(A()); break;                                // ADD A,A
    case 0x88: adcA(B()); break;                                // ADC A,B
    case 0x89: adcA(C()); break;                                // ADC A,C
    case 0x8A: adcA(D()); break;                                // ADC A,D
    case 0x8B: adcA(E()); break;                                // ADC A,E
    case 0x8C: adcA(H()); break;                                // ADC A,H
    case 0x8D: adcA(L()); break;                                // ADC A,L
    case 0x8E: adcA(read8(hl.w)); break;                        // ADC A,(HL)
    case 0x8F: adcA(A()); break;                                // ADC A,A

    case 0x90: subA(B()); break;                                // SUB B
    case 0x91: subA(C()); break;                                // SUB C
    case 0x92: subA(D()); break;                                // SUB D
    case 0x93: subA(E()); break;                                // SUB E
    case 0x94: subA(H()); break;                                // SUB H
    case 0x95: subA(L()); break;                                // SUB L
    case 0x96: subA(read8(hl.w)); break;                        // SUB (HL)
    case 0x97: subA(A()); break;                                // SUB A
    case 0x98: sbcA(B()); break;                                // SBC A,B
    case 0x99: sbcA(C()); break;                                // SBC A,C
    case 0x9A: sbcA(D()); break;                                // SBC A,D
    case 0x9B: sbcA(E()); break;                                // SBC A,E
    case 0x9C: sbcA(H()); break;                                // SBC A,H
    case 0x9D: sbcA(L()); break;                                // SBC A,L
    case 0x9E: sbcA(read8(hl.w)); break;                        // SBC A,(HL)
    case 0x9F: sbcA(A()); break;                                // SBC A,A

    case 0xA0: andA(B()); break;                                // AND B
    case 0xA1: andA(C()); break;                                // AND C
    case 0xA2: andA(D()); break;                                // AND D
    case 0xA3: andA(E()); break;                                // AND E
    case 0xA4: andA(H()); break;                                // AND H
    case 0xA5: andA(L()); break;                                // AND L
    case 0xA6: andA(read8(hl.w)); break;                        // AND (HL)
    case 0xA7: andA(A()); break;                                // AND A
    case 0xA8: xorA(B()); break;                                // XOR B
    case 0xA9: xorA(C()); break;                                // XOR C
    case 0xAA: xorA(D()); break;                                // XOR D
    case 0xAB: xorA(E()); break;                                // XOR E
    case 0xAC: xorA(H()); break;                                // XOR H
    case 0xAD: xorA(L()); break;                                // XOR L
    case 0xAE: xorA(read8(hl.w)); break;                        // XOR (HL)
    case 0xAF: xorA(A()); break;                                // XOR A

    case 0xB0: orA(B()); break;                                 // OR B
    case 0xB1: orA(C()); break;                                 // OR C
    case 0xB2: orA(D()); break;                                 // OR D
    case 0xB3: orA(E()); break;                                 // OR E
    case 0xB4: orA(H()); break;                                 // OR H
    case 0xB5: orA(L()); break;                                 // OR L
    case 0xB6: orA(read8(hl.w)); break;                         // OR (HL)
    case 0xB7: orA(A()); break;                                 // OR A
    case 0xB8: cpA(B()); break;                                 // CP B
    case 0xB9: cpA(C()); break;                                 // CP C
    case 0xBA: cpA(D()); break;                                 // CP D
    case 0xBB: cpA(E()); break;                                 // CP E
    case 0xBC: cpA(H()); break;                                 // CP H
    case 0xBD: cpA(L()); break;                                 // CP L
    case 0xBE: cpA(read8(hl.w)); break;                         // CP (HL)
    case 0xBF: cpA(A()); break;                                 // CP A

    case 0xC0: clocks += retIf(!flag(flagZ)); break;            // RET NZ
    case 0xC1: bc.w = pop(); break;                             // POP BC
    case 0xC2: jpIf(!flag(flagZ)); break;                       // JP NZ,nn
    case 0xC3: jpIf(true); break;                               // JP nn
    case 0xC4: clocks += callIf(!flag(flagZ)); break;           // CALL NZ,nn
    case 0xC5: push(bc.w); break;                               // PUSH BC
    case 0xC6: addA(fetchByte()); break;                        // ADD A,n
    case 0xC7: rst(opcode); break;                              // RST 00
    case 0xC8: clocks += retIf(flag(flagZ)); break;             // RET Z
    case 0xC9: pc = pop(); break;                               // RET
    case 0xCA: jpIf(flag(flagZ)); break;                        // JP Z,nn
    case prefixCB: clocks = executeCbInstruction(hl.w); break;  // CB prefix
    case 0xCC: clocks += callIf(flag(flagZ)); break;            // CALL Z,nn
    case 0xCD: callIf(true); break;                             // CALL nn
    case 0xCE: adcA(fetchByte()); break;                        // ADC A,n
    case 0xCF: rst(opcode); break;                              // RST 08

    case 0xD0: clocks += retIf(!flag(flagC)); break;            // RET NC
    case 0xD1: de.w = pop(); break;                             // POP DE
    case 0xD2: jpIf(!flag(flagC)); break;                       // JP NC,nn
    case 0xD3: ioWrite(fetchByte(), A()); break;                // OUT (n),A
    case 0xD4: clocks += callIf(!flag(flagC)); break;           // CALL NC,nn
    case 0xD5: push(de.w); break;                               // PUSH DE
    case 0xD6: subA(fetchByte()); break;                        // SUB n
    case 0xD7: rst(opcode); break;                              // RST 10
    case 0xD8: clocks += retIf(flag(flagC)); break;             // RET C
    case 0xD9: exx(); break;                                    // EXX
    case 0xDA: jpIf(flag(flagC)); break;                        // JP C,nn
    case 0xDB: A() = ioRead(fetchByte()); break;                // IN A,(n)
    case 0xDC: clocks += callIf(flag(flagC)); break;            // CALL C,nn
    case prefixDD: clocks = executeIndexedInstruction(ix); break; // DD prefix
    case 0xDE: sbcA(fetchByte()); break;                        // SBC A,n
    case 0xDF: rst(opcode); break;                              // RST 18

    case 0xE0: clocks += retIf(!flag(flagPV)); break;           // RET PO
    case 0xE1: hl.w = pop(); break;                             // POP HL
    case 0xE2: jpIf(!flag(flagPV)); break;                      // JP PO,nn
    case 0xE3: exSP(hl); break;                                 // EX (SP),HL
    case 0xE4: clocks += callIf(!flag(flagPV)); break;          // CALL PO,nn
    case 0xE5: push(hl.w); break;                               // PUSH HL
    case 0xE6: andA(fetchByte()); break;                        // AND n
    case 0xE7: rst(opcode); break;                              // RST 20
    case 0xE8: clocks += retIf(flag(flagPV)); break;            // RET PE
    case 0xE9: pc = hl.w; break;                                // JP (HL)
    case 0xEA: jpIf(flag(flagPV)); break;                       // JP PE,nn
    case 0xEB: { Pair t = de; de = hl; hl = t; } break;         // EX DE,HL
    case 0xEC: clocks += callIf(flag(flagPV)); break;           // CALL PE,nn
    case prefixED: clocks = executeEdInstruction(); break;      // ED prefix
    case 0xEE: xorA(fetchByte()); break;                        // XOR n
    case 0xEF: rst(opcode); break;                              // RST 28

    case 0xF0: clocks += retIf(!flag(flagS)); break;            // RET P
    case 0xF1: af.w = pop(); break;                             // POP AF
    case 0xF2: jpIf(!flag(flagS)); break;                       // JP P,nn
    case 0xF3: di(); break;                                     // DI
    case 0xF4: clocks += callIf(!flag(flagS)); break;           // CALL P,nn
    case 0xF5: push(af.w); break;                               // PUSH AF
    case 0xF6: orA(fetchByte()); break;                         // OR n
    case 0xF7: rst(opcode); break;                              // RST 30
    case 0xF8: clocks += retIf(flag(flagS)); break;             // RET M
    case 0xF9: sp.w = hl.w; break;                              // LD SP,HL
    case 0xFA: jpIf(flag(flagS)); break;                        // JP M,nn
    case 0xFB: ei(); break;                                     // EI
    case 0xFC: clocks += callIf(flag(flagS)); break;            // CALL M,nn
    case prefixFD: clocks = executeIndexedInstruction(iy); break; // FD prefix
    case 0xFE: cpA(fetchByte()); break;                         // CP n
    case 0xFF: rst(opcode); break;                              // RST 38
    }
    endInstruction();
    return clocks;
}

// The CB group on the register of the opcode's low three bits, or on the byte
// at operandAddr for field 6 (HL, or IX+d / IY+d after DD CB / FD CB).
[[gnu::flatten, gnu::noinline]] int CpuZ80::executeCbInstruction(uint16_t operandAddr)
{
    uint8_t op = fetchByte();
    int clocks = cbClockTable[op];
    int field = op & 7;
    bool memory = field == regFieldMemory;
    uint8_t v = memory ? read8(operandAddr) : *cbRegisters[field];
    int bit = (op >> 3) & 7;
    switch (op >> 3) {
    case 0x00: v = shift8<Shift::RLC>(v, F()); break;           // RLC
    case 0x01: v = shift8<Shift::RRC>(v, F()); break;           // RRC
    case 0x02: v = shift8<Shift::RL>(v, F()); break;            // RL
    case 0x03: v = shift8<Shift::RR>(v, F()); break;            // RR
    case 0x04: v = shift8<Shift::SLA>(v, F()); break;           // SLA
    case 0x05: v = shift8<Shift::SRA>(v, F()); break;           // SRA
    case 0x06: v = shift8<Shift::SLL>(v, F()); break;           // SLL
    case 0x07: v = shift8<Shift::SRL>(v, F()); break;           // SRL
    case 0x08: case 0x09: case 0x0A: case 0x0B:                 // BIT b: reads only
    case 0x0C: case 0x0D: case 0x0E: case 0x0F:
        bit8(bit, v, memory ? 0 : v, F());
        return clocks;
    case 0x10: case 0x11: case 0x12: case 0x13:                 // RES b
    case 0x14: case 0x15: case 0x16: case 0x17:
        v = static_cast<uint8_t>(v & ~(1u << bit));
        break;
    default:                                                    // SET b
        v = static_cast<uint8_t>(v | (1u << bit));
        break;
    }
    if (memory)
        write8(operandAddr, v);
    else
        *cbRegisters[field] = v;
    return clocks;
}

[[gnu::flatten, gnu::noinline]] int CpuZ80::executeEdInstruction()
{
    uint8_t op = fetchByte();
    int clocks = edClockTable[op];
    switch (op) {
    case 0x40: B() = inPortC(); F() = flagsKeepCarrySZXYP(B(), F()); break; // IN B,(C)
    case 0x41: outPortC(B()); break;                            // OUT (C),B
    case 0x42: sbcHL(bc.w); break;                              // SBC HL,BC
    case 0x43: store16(fetchWord(), bc.w); break;               // LD (nn),BC
    case 0x44: neg(); break;                                    // NEG
    case 0x45: retFromInterrupt(); break;                       // RETN
    case 0x46: im = 0; break;                                   // IM 0
    case 0x47: ir = static_cast<uint16_t>(A() << 8 | (ir & 0xFF)); break; // LD I,A
    case 0x48: C() = inPortC(); F() = flagsKeepCarrySZXYP(C(), F()); break; // IN C,(C)
    case 0x49: outPortC(C()); break;                            // OUT (C),C
    case 0x4A: adcHL(bc.w); break;                              // ADC HL,BC
    case 0x4B: bc.w = load16(fetchWord()); break;               // LD BC,(nn)
    case 0x4D: retFromInterrupt(); break;                       // RETI
    case 0x4F: ir = static_cast<uint16_t>((ir & 0xFF00) | A()); break; // LD R,A

    case 0x50: D() = inPortC(); F() = flagsKeepCarrySZXYP(D(), F()); break; // IN D,(C)
    case 0x51: outPortC(D()); break;                            // OUT (C),D
    case 0x52: sbcHL(de.w); break;                              // SBC HL,DE
    case 0x53: store16(fetchWord(), de.w); break;               // LD (nn),DE
    case 0x56: im = 1; break;                                   // IM 1
    case 0x57: loadAFromIR(getI()); break;                      // LD A,I
    case 0x58: E() = inPortC(); F() = flagsKeepCarrySZXYP(E(), F()); break; // IN E,(C)
    case 0x59: outPortC(E()); break;                            // OUT (C),E
    case 0x5A: adcHL(de.w); break;                              // ADC HL,DE
    case 0x5B: de.w = load16(fetchWord()); break;               // LD DE,(nn)
    case 0x5E: im = 2; break;                                   // IM 2
    case 0x5F: loadAFromIR(getR()); break;                      // LD A,R

    case 0x60: H() = inPortC(); F() = flagsKeepCarrySZXYP(H(), F()); break; // IN H,(C)
    case 0x61: outPortC(H()); break;                            // OUT (C),H
    case 0x62: sbcHL(hl.w); break;                              // SBC HL,HL
    case 0x63: store16(fetchWord(), hl.w); break;               // LD (nn),HL
    case 0x67: rrd(); break;                                    // RRD
    case 0x68: L() = inPortC(); F() = flagsKeepCarrySZXYP(L(), F()); break; // IN L,(C)
    case 0x69: outPortC(L()); break;                            // OUT (C),L
    case 0x6A: adcHL(hl.w); break;                              // ADC HL,HL
    case 0x6B: hl.w = load16(fetchWord()); break;               // LD HL,(nn)
    case 0x6F: rld(); break;                                    // RLD

    case 0x70: F() = flagsKeepCarrySZXYP(inPortC(), F()); break; // IN (C)
    case 0x71: outPortC(0); break;                              // OUT (C),0
    case 0x72: sbcHL(sp.w); break;                              // SBC HL,SP
    case 0x73: store16(fetchWord(), sp.w); break;               // LD (nn),SP
    case 0x78: A() = inPortC(); F() = flagsKeepCarrySZXYP(A(), F()); break; // IN A,(C)
    case 0x79: outPortC(A()); break;                            // OUT (C),A
    case 0x7A: adcHL(sp.w); break;                              // ADC HL,SP
    case 0x7B: sp.w = load16(fetchWord()); break;               // LD SP,(nn)

    // The chip's mirrors of NEG, RETN/RETI and IM, and 0x77/0x7F: this step
    // costs their clocks and the byte runs as an unprefixed opcode next.
    case 0x4C: case 0x4E: case 0x54: case 0x55: case 0x5C: case 0x5D:
    case 0x64: case 0x65: case 0x66: case 0x6C: case 0x6D: case 0x6E:
    case 0x74: case 0x75: case 0x76: case 0x77: case 0x7C: case 0x7D:
    case 0x7E: case 0x7F:
        --pc;
        break;

    case 0xA0: blockLoad(1); break;                             // LDI
    case 0xA1: blockCompare(1); break;                          // CPI
    case 0xA2: blockIn(1); break;                               // INI
    case 0xA3: blockOut(1); break;                              // OUTI
    case 0xA8: blockLoad(-1); break;                            // LDD
    case 0xA9: blockCompare(-1); break;                         // CPD
    case 0xAA: blockIn(-1); break;                              // IND
    case 0xAB: blockOut(-1); break;                             // OUTD
    case 0xB0: blockLoad(1); F() &= ~flagPV; clocks += repeatIf(bc.w != 0); break;  // LDIR
    case 0xB1: blockCompare(1); clocks += repeatIf(bc.w != 0 && !flag(flagZ)); break; // CPIR
    case 0xB2: blockIn(1); F() |= flagZ | flagN; clocks += repeatIf(B() != 0); break; // INIR
    case 0xB3: otirBlock(1); break;                             // OTIR
    case 0xB8: blockLoad(-1); F() &= ~flagPV; clocks += repeatIf(bc.w != 0); break; // LDDR
    case 0xB9: blockCompare(-1); clocks += repeatIf(bc.w != 0 && !flag(flagZ)); break; // CPDR
    case 0xBA: blockIn(-1); F() |= flagZ | flagN; clocks += repeatIf(B() != 0); break; // INDR
    case 0xBB: otirBlock(-1); break;                            // OTDR

    default: break;                                             // undefined: 8-clock no-op
    }
    return clocks;
}

// DD and FD: the forms of HL with the index register; H, L and (HL) become
// IXh, IXl and (IX+d), but an instruction with (IX+d) keeps H and L as its
// other operand. Any other opcode runs unprefixed in the next step.
[[gnu::flatten, gnu::noinline]] int CpuZ80::executeIndexedInstruction(Pair& xy)
{
    uint8_t op = fetchByte();
    int clocks = indexClockTable[op];
    uint8_t& xh = xy.b.h;
    uint8_t& xl = xy.b.l;
    switch (op) {
    case 0x09: addRR(xy, bc.w); break;                          // ADD IX,BC
    case 0x19: addRR(xy, de.w); break;                          // ADD IX,DE
    case 0x21: xy.w = fetchWord(); break;                       // LD IX,nn
    case 0x22: store16(fetchWord(), xy.w); break;               // LD (nn),IX
    case 0x23: ++xy.w; break;                                   // INC IX
    case 0x24: incR(xh); break;                                 // INC IXh
    case 0x25: decR(xh); break;                                 // DEC IXh
    case 0x26: xh = fetchByte(); break;                         // LD IXh,n
    case 0x29: addRR(xy, xy.w); break;                          // ADD IX,IX
    case 0x2A: xy.w = load16(fetchWord()); break;               // LD IX,(nn)
    case 0x2B: --xy.w; break;                                   // DEC IX
    case 0x2C: incR(xl); break;                                 // INC IXl
    case 0x2D: decR(xl); break;                                 // DEC IXl
    case 0x2E: xl = fetchByte(); break;                         // LD IXl,n
    case 0x34: incMem(indexedAddr(xy)); break;                  // INC (IX+d)
    case 0x35: decMem(indexedAddr(xy)); break;                  // DEC (IX+d)
    case 0x36: { uint16_t a = indexedAddr(xy); write8(a, fetchByte()); } break; // LD (IX+d),n
    case 0x39: addRR(xy, sp.w); break;                          // ADD IX,SP

    case 0x44: B() = xh; break;                                 // LD B,IXh
    case 0x45: B() = xl; break;                                 // LD B,IXl
    case 0x46: B() = read8(indexedAddr(xy)); break;             // LD B,(IX+d)
    case 0x4C: C() = xh; break;                                 // LD C,IXh
    case 0x4D: C() = xl; break;                                 // LD C,IXl
    case 0x4E: C() = read8(indexedAddr(xy)); break;             // LD C,(IX+d)
    case 0x54: D() = xh; break;                                 // LD D,IXh
    case 0x55: D() = xl; break;                                 // LD D,IXl
    case 0x56: D() = read8(indexedAddr(xy)); break;             // LD D,(IX+d)
    case 0x5C: E() = xh; break;                                 // LD E,IXh
    case 0x5D: E() = xl; break;                                 // LD E,IXl
    case 0x5E: E() = read8(indexedAddr(xy)); break;             // LD E,(IX+d)
    case 0x60: xh = B(); break;                                 // LD IXh,B
    case 0x61: xh = C(); break;                                 // LD IXh,C
    case 0x62: xh = D(); break;                                 // LD IXh,D
    case 0x63: xh = E(); break;                                 // LD IXh,E
    case 0x64: break;                                           // LD IXh,IXh
    case 0x65: xh = xl; break;                                  // LD IXh,IXl
    case 0x66: H() = read8(indexedAddr(xy)); break;             // LD H,(IX+d)
    case 0x67: xh = A(); break;                                 // LD IXh,A
    case 0x68: xl = B(); break;                                 // LD IXl,B
    case 0x69: xl = C(); break;                                 // LD IXl,C
    case 0x6A: xl = D(); break;                                 // LD IXl,D
    case 0x6B: xl = E(); break;                                 // LD IXl,E
    case 0x6C: xl = xh; break;                                  // LD IXl,IXh
    case 0x6D: break;                                           // LD IXl,IXl
    case 0x6E: L() = read8(indexedAddr(xy)); break;             // LD L,(IX+d)
    case 0x6F: xl = A(); break;                                 // LD IXl,A
    case 0x70: write8(indexedAddr(xy), B()); break;             // LD (IX+d),B
    case 0x71: write8(indexedAddr(xy), C()); break;             // LD (IX+d),C
    case 0x72: write8(indexedAddr(xy), D()); break;             // LD (IX+d),D
    case 0x73: write8(indexedAddr(xy), E()); break;             // LD (IX+d),E
    case 0x74: write8(indexedAddr(xy), H()); break;             // LD (IX+d),H
    case 0x75: write8(indexedAddr(xy), L()); break;             // LD (IX+d),L
    case 0x77: write8(indexedAddr(xy), A()); break;             // LD (IX+d),A
    case 0x7C: A() = xh; break;                                 // LD A,IXh
    case 0x7D: A() = xl; break;                                 // LD A,IXl
    case 0x7E: A() = read8(indexedAddr(xy)); break;             // LD A,(IX+d)

    case 0x84: addA(xh); break;                                 // ADD A,IXh
    case 0x85: addA(xl); break;                                 // ADD A,IXl
    case 0x86: addA(read8(indexedAddr(xy))); break;             // ADD A,(IX+d)
    case 0x8C: adcA(xh); break;                                 // ADC A,IXh
    case 0x8D: adcA(xl); break;                                 // ADC A,IXl
    case 0x8E: adcA(read8(indexedAddr(xy))); break;             // ADC A,(IX+d)
    case 0x94: subA(xh); break;                                 // SUB IXh
    case 0x95: subA(xl); break;                                 // SUB IXl
    case 0x96: subA(read8(indexedAddr(xy))); break;             // SUB (IX+d)
    case 0x9C: sbcA(xh); break;                                 // SBC A,IXh
    case 0x9D: sbcA(xl); break;                                 // SBC A,IXl
    case 0x9E: sbcA(read8(indexedAddr(xy))); break;             // SBC A,(IX+d)
    case 0xA4: andA(xh); break;                                 // AND IXh
    case 0xA5: andA(xl); break;                                 // AND IXl
    case 0xA6: andA(read8(indexedAddr(xy))); break;             // AND (IX+d)
    case 0xAC: xorA(xh); break;                                 // XOR IXh
    case 0xAD: xorA(xl); break;                                 // XOR IXl
    case 0xAE: xorA(read8(indexedAddr(xy))); break;             // XOR (IX+d)
    case 0xB4: orA(xh); break;                                  // OR IXh
    case 0xB5: orA(xl); break;                                  // OR IXl
    case 0xB6: orA(read8(indexedAddr(xy))); break;              // OR (IX+d)
    case 0xBC: cpA(xh); break;                                  // CP IXh
    case 0xBD: cpA(xl); break;                                  // CP IXl
    case 0xBE: cpA(read8(indexedAddr(xy))); break;              // CP (IX+d)

    // DD CB d op: the displacement comes before the opcode; the CB table's
    // clocks are the whole instruction's.
    case prefixCB: clocks = executeCbInstruction(indexedAddr(xy)); break;
    case 0xE1: xy.w = pop(); break;                             // POP IX
    case 0xE3: exSP(xy); break;                                 // EX (SP),IX
    case 0xE5: push(xy.w); break;                               // PUSH IX
    case 0xE9: pc = xy.w; break;                                // JP (IX)
    case 0xF9: sp.w = xy.w; break;                              // LD SP,IX

    default:
        // No indexed form: the prefix is free and the opcode runs next step.
        --pc;
        clocks = 0;
        break;
    }
    return clocks;
}
