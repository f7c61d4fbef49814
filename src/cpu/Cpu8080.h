#pragma once
// The Intel 8080: one instruction a step with the data sheet's clock counts
// (except HLT, 4 clocks each time it runs), the documented flags with the
// auxiliary carry, the undocumented opcodes as the chip runs them, and the
// status word of the machine cycle in progress, which address decoders read
// through isStackAccess or Cpu8080StatusWordSpace.
//
// Registers: AF (A; flags S Z - AC - P 1 C), BC, DE, HL, SP, PC, the INTE
// flip-flop. The flags live in separate cells and are packed into F only for
// PUSH PSW and getAF.
//
// Status word (bit 2 marks a stack access):
//   0xA2  between instructions, so during the opcode fetch
//   0x82  from the start of each instruction: operands, memory, OUT
//   0x86  stack reads (POP, RET, taken returns, XTHL's reads, ret())
//   0x84  stack writes (PUSH, RST, CALL, taken calls, XTHL's writes,
//         interrupt); a CALL reads its target afterwards, still under 0x84
//   0x42  IN, for its port-number byte and the port read
//
// Bus order, as the chip does it: 16-bit immediates are read high byte first
// (PC + 1, then PC); pushes write the low byte at SP - 2, then the high byte
// at SP - 1; pops read SP + 1, then SP; LHLD and SHLD read their address twice.
//
// Not emulated: the interrupt data bus (an interrupt always acts as the RST
// its source names), the HOLD/DMA handshake (DMA is charged with addClock),
// READY beyond the wait-state models.
#include <cstdint>

#include "cpu/Cpu8080Compatible.h"

class Emulation;

class Cpu8080 : public Cpu8080Compatible {
public:
    // Cpu8080.cpp: the processor interface.
    Cpu8080() = default;

    int getType() override { return type8080; }
    void reset() override;
    int interrupt(int rstNumber) override;
    void ret() override;

    uint16_t getPC() override { return pc; }
    uint16_t getBC() override { return bc.w; }
    uint16_t getDE() override { return de.w; }
    uint16_t getHL() override { return hl.w; }
    uint16_t getSP() override { return sp.w; }
    uint16_t getAF() override;
    void setBC(uint16_t value) override { bc.w = value; }
    void setDE(uint16_t value) override { de.w = value; }
    void setHL(uint16_t value) override { hl.w = value; }
    void setSP(uint16_t value) override { sp.w = value; }
    void setPC(uint16_t value) override { pc = value; }
    void setAF(uint16_t value) override;
    void setInte(bool on) override { inte = on; }
    bool getInte() override { return inte; }
    bool isStackAccess() override { return (statusWord & statusStackBit) != 0; }
    bool routesStackAccesses() const override { return true; }

    uint8_t getStatusWord() const { return statusWord; }
    // Instructions executed since construction (a step may run several).
    uint64_t getInstructionCount() const { return instructionCount; }

    // Cpu8080Execute.cpp: one step, and one instruction whose opcode the step
    // has fetched (PC already past it); answers its clocks.
    //
    // Inside the scheduler's run a step goes on with the next instructions
    // while no hook waits at PC and the scheduler would pick this processor
    // again (after an access to a device, by the limit taken anew): the same
    // instructions at the same times, without a pass through the scheduler
    // for each.
    void runStep() override;
    int executeInstruction(uint8_t opcode);

    static constexpr uint8_t statusIdle = 0xA2;
    static constexpr uint8_t statusInstruction = 0x82;
    static constexpr uint8_t statusStackRead = 0x86;
    static constexpr uint8_t statusStackWrite = 0x84;
    static constexpr uint8_t statusInput = 0x42;
    static constexpr uint8_t statusStackBit = 0x04;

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

    // Cpu8080Forms.h: bus access.
    // The forms that reach memory take mayWait as the bus access does.
    template <bool mayWait = true> [[gnu::always_inline]] uint8_t read8(uint16_t addr) { return busRead<mayWait>(addr); }
    template <bool mayWait = true> [[gnu::always_inline]] void write8(uint16_t addr, uint8_t value)
    {
        busWrite<mayWait>(addr, value);
    }
    template <bool mayWait = true> uint8_t fetch8();
    template <bool mayWait = true> uint16_t readOperandWord();
    template <bool mayWait = true> uint16_t readOperandWordUnderStackStatus();
    template <bool mayWait = true> uint16_t fetchWord();
    template <bool mayWait = true> void push(uint16_t value);
    template <bool mayWait = true> uint16_t pop();

    // Cpu8080Forms.h: the ALU and the instruction forms.
    uint8_t& A() { return af.b.h; }
    uint8_t& B() { return bc.b.h; }
    uint8_t& C() { return bc.b.l; }
    uint8_t& D() { return de.b.h; }
    uint8_t& E() { return de.b.l; }
    uint8_t& H() { return hl.b.h; }
    uint8_t& L() { return hl.b.l; }
    void setSZP(uint8_t result);
    void addA(uint8_t value, uint8_t carry);
    uint8_t subtract(uint8_t value, uint8_t borrow);
    void subA(uint8_t value, uint8_t borrow) { A() = subtract(value, borrow); }
    void cmpA(uint8_t value) { subtract(value, 0); }
    void anaA(uint8_t value);
    void xraA(uint8_t value);
    void oraA(uint8_t value);
    void inr(uint8_t& r);
    void dcr(uint8_t& r);
    template <bool mayWait = true> void inrM();
    template <bool mayWait = true> void dcrM();
    template <bool mayWait = true> void mviM();
    void dad(uint16_t value);
    void daa();
    void rlc();
    void rrc();
    void ral();
    void rar();
    template <bool mayWait = true> void lhld();
    template <bool mayWait = true> void shld();
    template <bool mayWait = true> void jmpIf(bool condition);
    template <bool mayWait = true> int callIf(bool condition);
    template <bool mayWait = true> int retIf(bool condition);
    template <bool mayWait = true> void rst(int n);
    template <bool mayWait = true> void pushPsw();
    template <bool mayWait = true> void popPsw();
    template <bool mayWait = true> void xthl();
    template <bool mayWait = true> void in();
    template <bool mayWait = true> void out();
    void hlt();
    void ei();
    void di();
    int illegalOpcode();
    void countDownEi();
    template <bool withWaits> void runAhead(Emulation* emulation, uint64_t end);
    void runAheadWithWaits(Emulation* emulation, uint64_t end);
    bool resumeAfterDevice(Emulation* emulation, bool withWaits, uint64_t& end);
    bool hasWaitModel() const { return cpuWaits || cpuCycleWaits; }
    // The body of executeInstruction, inlined into the step.
    template <bool mayWait> int execute(uint8_t opcode);

    // Cpu8080.cpp: the flag register.
    uint8_t packFlags() const;
    void unpackFlags(uint8_t f);

    Pair af{}, bc{}, de{}, hl{}, sp{};
    uint16_t pc = 0;
    // The flag cells, 0 or 1 each.
    uint8_t flagC = 0, flagP = 0, flagAC = 0, flagZ = 0, flagS = 0;
    bool inte = false;             // the interrupt-enable flip-flop
    uint8_t statusWord = 0;        // status of the machine cycle in progress
    int eiDelay = 0;               // instructions until EI enables interrupts
    uint64_t instructionCount = 0; // executed instructions, for tools
};
