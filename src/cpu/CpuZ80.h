#pragma once
// The Zilog Z80, an 8080-compatible processor with a second register set, two
// index registers, three interrupt modes and the CB, ED, DD and FD opcode maps.
//
// Registers (16-bit pairs, 8-bit halves):
//   AF  A, F (flags S Z Y H X P/V N C)   AF'          the other AF
//   BC  B, C    DE  D, E    HL  H, L     BC' DE' HL'  the other set
//   IX  IXh, IXl   IY  IYh, IYl          SP, PC
//   IR  I (interrupt vector base), R     iff (IFF1 bit 0, IFF2 bit 1), im
// The undocumented IXh/IXl/IYh/IYl forms, SLL, IN (C), OUT (C),0 and the X/Y
// flag bits are emulated.
//
// Not emulated:
//   - the non-maskable interrupt;
//   - R counting: it changes only by LD R,A and reset;
//   - the internal MEMPTR register: BIT n,(HL) gives X = Y = 0;
//   - DD CB / FD CB register forms also writing (IX+d): they act on the
//     register only;
//   - the interrupt data bus: mode 0 acts as mode 1, restarting at the
//     caller's RST number.
// A prefix without an indexed form costs nothing and leaves the next opcode
// to run unprefixed in the next step, so interrupts may come in between.
#include <cstdint>

#include "cpu/Cpu8080Compatible.h"

class CpuZ80 : public Cpu8080Compatible {
public:
    // CpuZ80.cpp: the processor interface and the debugger's accessors.
    CpuZ80();

    int getType() override { return typeZ80; }
    void reset() override;
    int interrupt(int rstNumber) override;
    void ret() override;

    uint16_t getPC() override { return pc; }
    uint16_t getBC() override { return bc.w; }
    uint16_t getDE() override { return de.w; }
    uint16_t getHL() override { return hl.w; }
    uint16_t getSP() override { return sp.w; }
    uint16_t getAF() override { return af.w; }
    void setBC(uint16_t value) override { bc.w = value; }
    void setDE(uint16_t value) override { de.w = value; }
    void setHL(uint16_t value) override { hl.w = value; }
    void setSP(uint16_t value) override { sp.w = value; }
    void setPC(uint16_t value) override { pc = value; }
    void setAF(uint16_t value) override { af.w = value; }
    void setInte(bool on) override { iff = on ? iffBoth : 0; }
    bool getInte() override { return iff != 0; }
    bool isStackAccess() override { return stackAccess; }

    uint16_t getAltAF() const { return altAF.w; }
    uint16_t getAltBC() const { return altBC.w; }
    uint16_t getAltDE() const { return altDE.w; }
    uint16_t getAltHL() const { return altHL.w; }
    uint16_t getIX() const { return ix.w; }
    uint16_t getIY() const { return iy.w; }
    int getIM() const { return im; }
    uint8_t getI() const { return static_cast<uint8_t>(ir >> 8); }
    uint8_t getR() const { return static_cast<uint8_t>(ir); }
    uint8_t getIff() const { return iff; }
    void setAltAF(uint16_t value) { altAF.w = value; }
    void setAltBC(uint16_t value) { altBC.w = value; }
    void setAltDE(uint16_t value) { altDE.w = value; }
    void setAltHL(uint16_t value) { altHL.w = value; }
    void setIX(uint16_t value) { ix.w = value; }
    void setIY(uint16_t value) { iy.w = value; }
    // Which of the two AFs and register sets the chip calls the main ones.
    int getAfIndex() const { return afIndex; }
    int getRegSetIndex() const { return regSetIndex; }

    // Instructions executed since construction (a step may run several; a
    // prefix that runs its opcode in the next step counts as one).
    uint64_t getInstructionCount() const { return instructionCount; }

    // CpuZ80Execute.cpp: one step.
    void runStep() override;

private:
    struct Bytes {
        uint8_t l;
        uint8_t h;
    };
    // A register pair and its two halves (the host is little-endian).
    union Pair {
        uint16_t w;
        Bytes b;
    };

    static constexpr uint8_t iffBoth = 3;
    static constexpr uint8_t iff2Bit = 2;

    // CpuZ80Execute.cpp: decoding, one line per opcode.
    template <bool withWaits>
    void runAhead();
    void runAheadWithWaits();
    void stepWithWaits();
    int executeInstruction();
    int executeCbInstruction(uint16_t operandAddr);
    int executeEdInstruction();
    int executeIndexedInstruction(Pair& index);

    // CpuZ80Forms.h: bus access.
    uint8_t read8(uint16_t addr);
    void write8(uint16_t addr, uint8_t value);
    uint8_t fetchByte();
    uint16_t fetchWord();
    uint16_t indexedAddr(const Pair& index);
    uint16_t load16(uint16_t addr);
    void store16(uint16_t addr, uint16_t value);
    void push(uint16_t value);
    uint16_t pop();
    uint8_t inPortC();
    void outPortC(uint8_t value);

    // CpuZ80Forms.h: instruction forms.
    uint8_t& A() { return af.b.h; }
    uint8_t& F() { return af.b.l; }
    uint8_t& B() { return bc.b.h; }
    uint8_t& C() { return bc.b.l; }
    uint8_t& D() { return de.b.h; }
    uint8_t& E() { return de.b.l; }
    uint8_t& H() { return hl.b.h; }
    uint8_t& L() { return hl.b.l; }
    bool flag(uint8_t mask) const { return (af.b.l & mask) != 0; }
    unsigned carry() const { return af.b.l & 1; }

    void addA(uint8_t v);
    void adcA(uint8_t v);
    void subA(uint8_t v);
    void sbcA(uint8_t v);
    void andA(uint8_t v);
    void xorA(uint8_t v);
    void orA(uint8_t v);
    void cpA(uint8_t v);
    void incR(uint8_t& r);
    void decR(uint8_t& r);
    void incMem(uint16_t addr);
    void decMem(uint16_t addr);
    void addRR(Pair& dest, uint16_t v);
    void adcHL(uint16_t v);
    void sbcHL(uint16_t v);
    int jrIf(bool condition);
    int djnz();
    void jpIf(bool condition);
    int callIf(bool condition);
    int retIf(bool condition);
    void rst(uint8_t opcode);
    void exSP(Pair& pair);
    void exAF();
    void exx();
    void neg();
    void rrd();
    void rld();
    void loadAFromIR(uint8_t v);
    void retFromInterrupt();
    void halt();
    void ei();
    void di();
    void endInstruction();
    void blockLoad(int step);
    void blockCompare(int step);
    void blockIn(int step);
    void blockOut(int step);
    int repeatIf(bool condition);
    void otirBlock(int step);

    // The active registers sit in fixed places, so the hot path needs no index:
    // EX AF,AF' and EXX swap contents with the inactive ones and flip
    // afIndex / regSetIndex, which keep count of which set is the chip's main.
    Pair af{}, bc{}, de{}, hl{};
    Pair altAF{}, altBC{}, altDE{}, altHL{};
    Pair ix{}, iy{}, sp{};
    uint16_t pc = 0;
    uint16_t ir = 0;          // I high, R low
    int afIndex = 0;          // which AF is active
    int regSetIndex = 0;      // which BC/DE/HL set is active
    uint8_t iff = 0;          // IFF1 and IFF2: 0 or 3
    int im = 0;               // interrupt mode 0, 1 or 2
    int eiDelay = 0;          // instructions left until EI enables interrupts
    bool stackAccess = false; // a stack read or write is in progress
    uint64_t instructionCount = 0; // executed instructions, for tools
    // The registers of the CB opcodes' 3-bit field (B C D E H L - A).
    uint8_t* cbRegisters[8];
};
