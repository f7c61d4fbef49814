#include <algorithm>
#include <utility>

#include "core/AddressableDevice.h"
#include "core/Emulation.h"
#include "cpu/Cpu8080.h"
#include "cpu/Cpu8080Forms.h"
#include "cpu/CpuWaits.h"

// Instructions from PC until the step must hand back to the scheduler: the
// debugger was reached, end came, or a hook waits at PC. withWaits: the copy
// for a processor with a wait model, whose waits go onto each instruction's
// clocks; the other copy never looks for one.
template <bool withWaits> [[gnu::always_inline]] inline void Cpu8080::runAhead(Emulation* emulation, uint64_t end)
{
    const uint8_t* hookTable = activeHookTable();
    int64_t divider = clockDivider;
    // Counted here and added once the run ends: a member would be written
    // back after every instruction.
    uint64_t executed = 0;
    for (;;) {
        // A wait model sees the tag of the opcode fetch; the execution
        // fetches the opcode again as usual.
        int tag = 0;
        uint8_t taggedOpcode = 0;
        if constexpr (withWaits) {
            if (cpuWaits) {
                if (cpuWaits->readsTag())
                    taggedOpcode = readTaggedOpcode(pc, &tag);
                else
                    taggedOpcode = peekByte(pc);
            }
        }
        int clocks = execute<withWaits>(read8<withWaits>(pc++));
        ++executed;
        // An opcode that was not executed (the debugger stops on it) costs nothing.
        if constexpr (withWaits)
            if (clocks != 0 && cpuWaits)
                clocks += cpuWaits->instructionWaits(tag, taggedOpcode, clocks);
        clock += static_cast<uint64_t>(divider * clocks);
        if (leftPlainMemory) [[unlikely]] {
            if (!resumeAfterDevice(emulation, withWaits, end))
                break;
            hookTable = activeHookTable();
            divider = clockDivider;
        }
        if (clock >= end || hookTable[pc])
            break;
        emulation->advanceCurClock(clock);
    }
    instructionCount += executed;
}

// The instruction reached a device, which may have moved any clock, paused
// this processor, remapped memory or asked for the debugger. Unless one of
// those ends the step, the scheduler's next pick is this processor again
// exactly when it is still due before the new limit: the run goes on with
// that limit instead of a pass through the scheduler.
bool Cpu8080::resumeAfterDevice(Emulation* emulation, bool withWaits, uint64_t& end)
{
    const uint64_t target = emulation->getRunTarget();
    if (paused || stepStop || emulation->getDebugRequest() || clock >= target || (!withWaits && hasWaitModel()))
        return false;
    syncBusPages();
    leftPlainMemory = false;
    end = std::min(runAheadLimit(), target);
    return true;
}

void Cpu8080::runStep()
{
    const bool hooksHere = !hooksDisabled && hasHooksAt(pc);
    if (hooksHere && runHooks(pc))
        return;
    // After the hooks: a hook that let the instruction run may have changed
    // a bus.
    syncBusPages();
    leftPlainMemory = false;
    // Outside a scheduler run the target is 0: exactly one instruction. The
    // run also stops before the target, where the scheduler would still pick
    // this processor once more: it does, and that step runs one instruction.
    // The debugger's single step is one instruction too.
    Emulation* const emulation = theEmulation;
    const uint64_t target = emulation->getRunTarget();
    const bool stepping = stepStop;
    // The pick's limit holds unless a hook ran, which may have moved a clock.
    uint64_t end = 0;
    if (clock < target && !stepping)
        end = std::min(hooksHere ? runAheadLimit() : emulation->runAheadLimitOfPick(this), target);
    if (hasWaitModel()) [[unlikely]]
        runAheadWithWaits(emulation, end);
    else
        runAhead<false>(emulation, end);
    if (stepping) [[unlikely]] {
        stepStop = false;
        requestDebugger();
    }
}

// The machines with a wait model, per instruction or per access, have their
// own copy of the decoder, so that the plain one stays lean.
[[gnu::noinline]] void Cpu8080::runAheadWithWaits(Emulation* emulation, uint64_t end)
{
    runAhead<true>(emulation, end);
}

int Cpu8080::executeInstruction(uint8_t opcode)
{
    return execute<true>(opcode);
}

template <bool mayWait> [[gnu::always_inline]] inline int Cpu8080::execute(uint8_t opcode)
{
    statusWord = statusInstruction;
    int clocks = cpu8080::instructionClocks[opcode];
    switch (opcode) {
    case 0x00:                                    break; // NOP
    case 0x01: bc.w = fetchWord<mayWait>();                break; // LXI B
    case 0x02: write8<mayWait>(bc.w, A());                 break; // STAX B
    case 0x03: ++bc.w;                            break; // INX B
    case 0x04: inr(B());                          break; // INR B
    case 0x05: dcr(B());                          break; // DCR B
    case 0x06: B() = fetch8<mayWait>();                    break; // MVI B
    case 0x07: rlc();                             break; // RLC
    case 0x08: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x09: dad(bc.w);                         break; // DAD B
    case 0x0A: A() = read8<mayWait>(bc.w);                 break; // LDAX B
    case 0x0B: --bc.w;                            break; // DCX B
    case 0x0C: inr(C());                          break; // INR C
    case 0x0D: dcr(C());                          break; // DCR C
    case 0x0E: C() = fetch8<mayWait>();                    break; // MVI C
    case 0x0F: rrc();                             break; // RRC
    case 0x10: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x11: de.w = fetchWord<mayWait>();                break; // LXI D
    case 0x12: write8<mayWait>(de.w, A());                 break; // STAX D
    case 0x13: ++de.w;                            break; // INX D
    case 0x14: inr(D());                          break; // INR D
    case 0x15: dcr(D());                          break; // DCR D
    case 0x16: D() = fetch8<mayWait>();                    break; // MVI D
    case 0x17: ral();                             break; // RAL
    case 0x18: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x19: dad(de.w);                         break; // DAD D
    case 0x1A: A() = read8<mayWait>(de.w);                 break; // LDAX D
    case 0x1B: --de.w;                            break; // DCX D
    case 0x1C: inr(E());                          break; // INR E
    case 0x1D: dcr(E());                          break; // DCR E
    case 0x1E: E() = fetch8<mayWait>();                    break; // MVI E
    case 0x1F: rar();                             break; // RAR
    case 0x20: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x21: hl.w = fetchWord<mayWait>();                break; // LXI H
    case 0x22: shld<mayWait>();                            break; // SHLD
    case 0x23: ++hl.w;                            break; // INX H
    case 0x24: inr(H());                          break; // INR H
    case 0x25: dcr(H());                          break; // DCR H
    case 0x26: H() = fetch8<mayWait>();                    break; // MVI H
    case 0x27: daa();                             break; // DAA
    case 0x28: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x29: dad(hl.w);                         break; // DAD H
    case 0x2A: lhld<mayWait>();                            break; // LHLD
    case 0x2B: --hl.w;                            break; // DCX H
    case 0x2C: inr(L());                          break; // INR L
    case 0x2D: dcr(L());                          break; // DCR L
    case 0x2E: L() = fetch8<mayWait>();                    break; // MVI L
    case 0x2F: A() = static_cast<uint8_t>(~A());  break; // CMA
    case 0x30: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x31: sp.w = fetchWord<mayWait>();                break; // LXI SP
    case 0x32: write8<mayWait>(fetchWord<mayWait>(), A());          break; // STA
    case 0x33: ++sp.w;                            break; // INX SP
    case 0x34: inrM<mayWait>();                            break; // INR M
    case 0x35: dcrM<mayWait>();                            break; // DCR M
    case 0x36: mviM<mayWait>();                            break; // MVI M
    case 0x37: flagC = 1;                         break; // STC
    case 0x38: if (debugOnIllegalCmd) return illegalOpcode(); break; // undocumented NOP
    case 0x39: dad(sp.w);                         break; // DAD SP
    case 0x3A: A() = read8<mayWait>(fetchWord<mayWait>());          break; // LDA
    case 0x3B: --sp.w;                            break; // DCX SP
    case 0x3C: inr(A());                          break; // INR A
    case 0x3D: dcr(A());                          break; // DCR A
    case 0x3E: A() = fetch8<mayWait>();                    break; // MVI A
    case 0x3F: flagC ^= 1;                        break; // CMC
    case 0x40: B() = B();                         break; // MOV B,B
    case 0x41: B() = C();                         break; // MOV B,C
    case 0x42: B() = D();                         break; // MOV B,D
    case 0x43: B() = E();                         break; // MOV B,E
    case 0x44: B() = H();                         break; // MOV B,H
    case 0x45: B() = L();                         break; // MOV B,L
    case 0x46: B() = read8<mayWait>(hl.w);                 break; // MOV B,M
    case 0x47: B() = A();                         break; // MOV B,A
    case 0x48: C() = B();                         break; // MOV C,B
    case 0x49: C() = C();                         break; // MOV C,C
    case 0x4A: C() = D();                         break; // MOV C,D
    case 0x4B: C() = E();                         break; // MOV C,E
    case 0x4C: C() = H();                         break; // MOV C,H
    case 0x4D: C() = L();                         break; // MOV C,L
    case 0x4E: C() = read8<mayWait>(hl.w);                 break; // MOV C,M
    case 0x4F: C() = A();                         break; // MOV C,A
    case 0x50: D() = B();                         break; // MOV D,B
    case 0x51: D() = C();                         break; // MOV D,C
    case 0x52: D() = D();                         break; // MOV D,D
    case 0x53: D() = E();                         break; // MOV D,E
    case 0x54: D() = H();                         break; // MOV D,H
    case 0x55: D() = L();                         break; // MOV D,L
    case 0x56: D() = read8<mayWait>(hl.w);                 break; // MOV D,M
    case 0x57: D() = A();                         break; // MOV D,A
    case 0x58: E() = B();                         break; // MOV E,B
    case 0x59: E() = C();                         break; // MOV E,C
    case 0x5A: E() = D();                         break; // MOV E,D
    case 0x5B: E() = E();                         break; // MOV E,E
    case 0x5C: E() = H();                         break; // MOV E,H
    case 0x5D: E() = L();                         break; // MOV E,L
    case 0x5E: E() = read8<mayWait>(hl.w);                 break; // MOV E,M
    case 0x5F: E() = A();                         break; // MOV E,A
    case 0x60: H() = B();                         break; // MOV H,B
    case 0x61: H() = C();                         break; // MOV H,C
    case 0x62: H() = D();                         break; // MOV H,D
    case 0x63: H() = E();                         break; // MOV H,E
    case 0x64: H() = H();                         break; // MOV H,H
    case 0x65: H() = L();                         break; // MOV H,L
    case 0x66: H() = read8<mayWait>(hl.w);                 break; // MOV H,M
    case 0x67: H() = A();                         break; // MOV H,A
    case 0x68: L() = B();                         break; // MOV L,B
    case 0x69: L() = C();                         break; // MOV L,C
    case 0x6A: L() = D();                         break; // MOV L,D
    case 0x6B: L() = E();                         break; // MOV L,E
    case 0x6C: L() = H();                         break; // MOV L,H
    case 0x6D: L() = L();                         break; // MOV L,L
    case 0x6E: L() = read8<mayWait>(hl.w);                 break; // MOV L,M
    case 0x6F: L() = A();                         break; // MOV L,A
    case 0x70: write8<mayWait>(hl.w, B());                 break; // MOV M,B
    case 0x71: write8<mayWait>(hl.w, C());                 break; // MOV M,C
    case 0x72: write8<mayWait>(hl.w, D());                 break; // MOV M,D
    case 0x73: write8<mayWait>(hl.w, E());                 break; // MOV M,E
    case 0x74: write8<mayWait>(hl.w, H());                 break; // MOV M,H
    case 0x75: write8<mayWait>(hl.w, L());                 break; // MOV M,L
    case 0x76: hlt();                             break; // HLT
    case 0x77: write8<mayWait>(hl.w, A());                 break; // MOV M,A
    case 0x78: A() = B();                         break; // MOV A,B
    case 0x79: A() = C();                         break; // MOV A,C
    case 0x7A: A() = D();                         break; // MOV A,D
    case 0x7B: A() = E();                         break; // MOV A,E
    case 0x7C: A() = H();                         break; // MOV A,H
    case 0x7D: A() = L();                         break; // MOV A,L
    case 0x7E: A() = read8<mayWait>(hl.w);                 break; // MOV A,M
    case 0x7F: A() = A();                         break; // MOV A,A
    case 0x80: addA(B(), 0);                      break; // ADD B
    case 0x81: addA(C(), 0);                      break; // ADD C
    case 0x82: addA(D(), 0);                      break; // ADD D
    case 0x83: addA(E(), 0);                      break; // ADD E
    case 0x84: addA(H(), 0);                      break; // ADD H
    case 0x85: addA(L(), 0);                      break; // ADD L
    case 0x86: addA(read8<mayWait>(hl.w), 0);              break; // ADD M
    case 0x87: addA(A(), 0);                      break; // ADD A
    case 0x88: addA(B(), flagC);                  break; // ADC B
    case 0x89: addA(C(), flagC);                  break; // ADC C
    case 0x8A: addA(D(), flagC);                  break; // ADC D
    case 0x8B: addA(E(), flagC);                  break; // ADC E
    case 0x8C: addA(H(), flagC);                  break; // ADC H
    case 0x8D: addA(L(), flagC);                  break; // ADC L
    case 0x8E: addA(read8<mayWait>(hl.w), flagC);          break; // ADC M
    case 0x8F: addA(A(), flagC);                  break; // ADC A
    case 0x90: subA(B(), 0);                      break; // SUB B
    case 0x91: subA(C(), 0);                      break; // SUB C
    case 0x92: subA(D(), 0);                      break; // SUB D
    case 0x93: subA(E(), 0);                      break; // SUB E
    case 0x94: subA(H(), 0);                      break; // SUB H
    case 0x95: subA(L(), 0);                      break; // SUB L
    case 0x96: subA(read8<mayWait>(hl.w), 0);              break; // SUB M
    case 0x97: subA(A(), 0);                      break; // SUB A
    case 0x98: subA(B(), flagC);                  break; // SBB B
    case 0x99: subA(C(), flagC);                  break; // SBB C
    case 0x9A: subA(D(), flagC);                  break; // SBB D
    case 0x9B: subA(E(), flagC);                  break; // SBB E
    case 0x9C: subA(H(), flagC);                  break; // SBB H
    case 0x9D: subA(L(), flagC);                  break; // SBB L
    case 0x9E: subA(read8<mayWait>(hl.w), flagC);          break; // SBB M
    case 0x9F: subA(A(), flagC);                  break; // SBB A
    case 0xA0: anaA(B());                         break; // ANA B
    case 0xA1: anaA(C());                         break; // ANA C
    case 0xA2: anaA(D());                         break; // ANA D
    case 0xA3: anaA(E());                         break; // ANA E
    case 0xA4: anaA(H());                         break; // ANA H
    case 0xA5: anaA(L());                         break; // ANA L
    case 0xA6: anaA(read8<mayWait>(hl.w));                 break; // ANA M
    case 0xA7: anaA(A());                         break; // ANA A
    case 0xA8: xraA(B());                         break; // XRA B
    case 0xA9: xraA(C());                         break; // XRA C
    case 0xAA: xraA(D());                         break; // XRA D
    case 0xAB: xraA(E());                         break; // XRA E
    case 0xAC: xraA(H());                         break; // XRA H
    case 0xAD: xraA(L());                         break; // XRA L
    case 0xAE: xraA(read8<mayWait>(hl.w));                 break; // XRA M
    case 0xAF: xraA(A());                         break; // XRA A
    case 0xB0: oraA(B());                         break; // ORA B
    case 0xB1: oraA(C());                         break; // ORA C
    case 0xB2: oraA(D());                         break; // ORA D
    case 0xB3: oraA(E());                         break; // ORA E
    case 0xB4: oraA(H());                         break; // ORA H
    case 0xB5: oraA(L());                         break; // ORA L
    case 0xB6: oraA(read8<mayWait>(hl.w));                 break; // ORA M
    case 0xB7: oraA(A());                         break; // ORA A
    case 0xB8: cmpA(B());                         break; // CMP B
    case 0xB9: cmpA(C());                         break; // CMP C
    case 0xBA: cmpA(D());                         break; // CMP D
    case 0xBB: cmpA(E());                         break; // CMP E
    case 0xBC: cmpA(H());                         break; // CMP H
    case 0xBD: cmpA(L());                         break; // CMP L
    case 0xBE: cmpA(read8<mayWait>(hl.w));                 break; // CMP M
    case 0xBF: cmpA(A());                         break; // CMP A
    case 0xC0: clocks = retIf<mayWait>(!flagZ);            break; // RNZ
    case 0xC1: bc.w = pop<mayWait>();                      break; // POP B
    case 0xC2: jmpIf<mayWait>(!flagZ);                     break; // JNZ
    case 0xC3: jmpIf<mayWait>(true);                       break; // JMP
    case 0xC4: clocks = callIf<mayWait>(!flagZ);           break; // CNZ
    case 0xC5: push<mayWait>(bc.w);                        break; // PUSH B
    case 0xC6: addA(fetch8<mayWait>(), 0);                 break; // ADI
    case 0xC7: rst<mayWait>(0);                            break; // RST 0
    case 0xC8: clocks = retIf<mayWait>(flagZ);             break; // RZ
    case 0xC9: pc = pop<mayWait>();                        break; // RET
    case 0xCA: jmpIf<mayWait>(flagZ);                      break; // JZ
    case 0xCB: if (debugOnIllegalCmd) return illegalOpcode(); jmpIf<mayWait>(true); break; // undocumented JMP
    case 0xCC: clocks = callIf<mayWait>(flagZ);            break; // CZ
    case 0xCD: callIf<mayWait>(true);                      break; // CALL
    case 0xCE: addA(fetch8<mayWait>(), flagC);             break; // ACI
    case 0xCF: rst<mayWait>(1);                            break; // RST 1
    case 0xD0: clocks = retIf<mayWait>(!flagC);            break; // RNC
    case 0xD1: de.w = pop<mayWait>();                      break; // POP D
    case 0xD2: jmpIf<mayWait>(!flagC);                     break; // JNC
    case 0xD3: out<mayWait>();                             break; // OUT
    case 0xD4: clocks = callIf<mayWait>(!flagC);           break; // CNC
    case 0xD5: push<mayWait>(de.w);                        break; // PUSH D
    case 0xD6: subA(fetch8<mayWait>(), 0);                 break; // SUI
    case 0xD7: rst<mayWait>(2);                            break; // RST 2
    case 0xD8: clocks = retIf<mayWait>(flagC);             break; // RC
    case 0xD9: if (debugOnIllegalCmd) return illegalOpcode(); pc = pop<mayWait>(); break; // undocumented RET
    case 0xDA: jmpIf<mayWait>(flagC);                      break; // JC
    case 0xDB: in<mayWait>();                              break; // IN
    case 0xDC: clocks = callIf<mayWait>(flagC);            break; // CC
    case 0xDD: if (debugOnIllegalCmd) return illegalOpcode(); callIf<mayWait>(true); break; // undocumented CALL
    case 0xDE: subA(fetch8<mayWait>(), flagC);             break; // SBI
    case 0xDF: rst<mayWait>(3);                            break; // RST 3
    case 0xE0: clocks = retIf<mayWait>(!flagP);            break; // RPO
    case 0xE1: hl.w = pop<mayWait>();                      break; // POP H
    case 0xE2: jmpIf<mayWait>(!flagP);                     break; // JPO
    case 0xE3: xthl<mayWait>();                            break; // XTHL
    case 0xE4: clocks = callIf<mayWait>(!flagP);           break; // CPO
    case 0xE5: push<mayWait>(hl.w);                        break; // PUSH H
    case 0xE6: anaA(fetch8<mayWait>());                    break; // ANI
    case 0xE7: rst<mayWait>(4);                            break; // RST 4
    case 0xE8: clocks = retIf<mayWait>(flagP);             break; // RPE
    case 0xE9: pc = hl.w;                         break; // PCHL
    case 0xEA: jmpIf<mayWait>(flagP);                      break; // JPE
    case 0xEB: std::swap(hl.w, de.w);             break; // XCHG
    case 0xEC: clocks = callIf<mayWait>(flagP);            break; // CPE
    case 0xED: if (debugOnIllegalCmd) return illegalOpcode(); callIf<mayWait>(true); break; // undocumented CALL
    case 0xEE: xraA(fetch8<mayWait>());                    break; // XRI
    case 0xEF: rst<mayWait>(5);                            break; // RST 5
    case 0xF0: clocks = retIf<mayWait>(!flagS);            break; // RP
    case 0xF1: popPsw<mayWait>();                          break; // POP PSW
    case 0xF2: jmpIf<mayWait>(!flagS);                     break; // JP
    case 0xF3: di();                              break; // DI
    case 0xF4: clocks = callIf<mayWait>(!flagS);           break; // CP
    case 0xF5: pushPsw<mayWait>();                         break; // PUSH PSW
    case 0xF6: oraA(fetch8<mayWait>());                    break; // ORI
    case 0xF7: rst<mayWait>(6);                            break; // RST 6
    case 0xF8: clocks = retIf<mayWait>(flagS);             break; // RM
    case 0xF9: sp.w = hl.w;                       break; // SPHL
    case 0xFA: jmpIf<mayWait>(flagS);                      break; // JM
    case 0xFB: ei();                              break; // EI
    case 0xFC: clocks = callIf<mayWait>(flagS);            break; // CM
    case 0xFD: if (debugOnIllegalCmd) return illegalOpcode(); callIf<mayWait>(true); break; // undocumented CALL
    case 0xFE: cmpA(fetch8<mayWait>());                    break; // CPI
    case 0xFF: rst<mayWait>(7);                            break; // RST 7
    }
    if (eiDelay) [[unlikely]]
        countDownEi();
    statusWord = statusIdle;
    return clocks;
}
