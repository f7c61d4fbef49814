// Clock counts, flags, bus order, status words, interrupts and wait states of
// the 8080.
#include "Cpu8080Fixture.h"

#include <string>
#include <vector>

#include "cpu/CpuCycleWaits.h"
#include "cpu/CpuWaits.h"
#include "bus/AddrSpaceMapper.h"
#include "bus/Rom.h"
#include "core/PlatformCore.h"
#include "cpu/Disasm8080.h"

namespace i8080test {
namespace {

// Runs single instructions on the fixture's processor and compares clocks, registers, memory and
// logged bus accesses with literal values. Most tests place bytes with load(), which also sets PC,
// and then call step(), whose result is the growth of cpu.clock. Tests that call record() must put
// their code into the recorder's own bytes, since load() fills the plain RAM. The table tests keep
// one processor for all rows, so each row sets again whatever an earlier row may have changed. The
// constants here are the bits of F; f1 is part of the expected values because that bit reads as
// one.
constexpr uint8_t fS = 0x80, fZ = 0x40, fAC = 0x10, fP = 0x04, f1 = 0x02, fC = 0x01;

struct ClockCase {
    const char* name;
    std::vector<uint8_t> code; // at codeAddr
    // Chooses the branch of conditional instructions: with fZ set, JNZ, CNZ and RNZ fall through.
    uint8_t flags;             // F before the step
    int clocks;
    // For returns this is 0x5678, the word the loop plants on the stack; for PCHL it is the 0x4321
    // put into HL.
    int pcAfter;               // absolute
};

TEST_F(Cpu8080Test, ClocksAndProgramCounterOfOneStep)
{
    // A conditional jump costs 10 clocks either way, since its operand is part of the length in
    // both cases, while an untaken call drops from 17 to 11 and an untaken return from 11 to 5. A
    // conditional return that is taken costs one clock more than a plain RET. The undocumented
    // opcodes are expected to behave as the documented instruction named in their row.
    const ClockCase cases[] = {
        {"NOP", {0x00}, f1, 4, 0x1001},
        {"undocumented NOP 08", {0x08}, f1, 4, 0x1001},
        {"undocumented NOP 38", {0x38}, f1, 4, 0x1001},
        {"MOV B,B", {0x40}, f1, 5, 0x1001},
        {"MOV A,M", {0x7E}, f1, 7, 0x1001},
        {"MOV M,A", {0x77}, f1, 7, 0x1001},
        {"MVI M", {0x36, 0x12}, f1, 10, 0x1002},
        {"INR M", {0x34}, f1, 10, 0x1001},
        {"INX B", {0x03}, f1, 5, 0x1001},
        {"DAD B", {0x09}, f1, 10, 0x1001},
        {"LXI H", {0x21, 0x34, 0x12}, f1, 10, 0x1003},
        {"LHLD", {0x2A, 0x00, 0x20}, f1, 16, 0x1003},
        {"SHLD", {0x22, 0x00, 0x20}, f1, 16, 0x1003},
        {"STA", {0x32, 0x00, 0x20}, f1, 13, 0x1003},
        {"LDA", {0x3A, 0x00, 0x20}, f1, 13, 0x1003},
        {"HLT stays on itself", {0x76}, f1, 4, 0x1000},
        {"ADD M", {0x86}, f1, 7, 0x1001},
        {"CMP B", {0xB8}, f1, 4, 0x1001},
        {"ADI", {0xC6, 0x01}, f1, 7, 0x1002},
        {"JMP", {0xC3, 0x34, 0x12}, f1, 10, 0x1234},
        {"JNZ taken", {0xC2, 0x34, 0x12}, f1, 10, 0x1234},
        {"JNZ not taken", {0xC2, 0x34, 0x12}, f1 | fZ, 10, 0x1003},
        {"CALL", {0xCD, 0x34, 0x12}, f1, 17, 0x1234},
        {"CNZ taken", {0xC4, 0x34, 0x12}, f1, 17, 0x1234},
        {"CNZ not taken", {0xC4, 0x34, 0x12}, f1 | fZ, 11, 0x1003},
        {"CPE taken", {0xEC, 0x34, 0x12}, f1 | fP, 17, 0x1234},
        {"CM not taken", {0xFC, 0x34, 0x12}, f1, 11, 0x1003},
        {"RET", {0xC9}, f1, 10, 0x5678},
        {"RNZ taken", {0xC0}, f1, 11, 0x5678},
        {"RNZ not taken", {0xC0}, f1 | fZ, 5, 0x1001},
        {"RC taken", {0xD8}, f1 | fC, 11, 0x5678},
        {"RST 1", {0xCF}, f1, 11, 0x0008},
        {"RST 7", {0xFF}, f1, 11, 0x0038},
        {"PUSH B", {0xC5}, f1, 11, 0x1001},
        {"POP B", {0xC1}, f1, 10, 0x1001},
        {"XTHL", {0xE3}, f1, 18, 0x1001},
        {"PCHL", {0xE9}, f1, 5, 0x4321},
        {"SPHL", {0xF9}, f1, 5, 0x1001},
        {"XCHG", {0xEB}, f1, 4, 0x1001},
        {"IN", {0xDB, 0x10}, f1, 10, 0x1002},
        {"OUT", {0xD3, 0x10}, f1, 10, 0x1002},
        {"EI", {0xFB}, f1, 4, 0x1001},
        {"DI", {0xF3}, f1, 4, 0x1001},
        {"undocumented JMP CB", {0xCB, 0x34, 0x12}, f1, 10, 0x1234},
        {"undocumented RET D9", {0xD9}, f1, 10, 0x5678},
        {"undocumented CALL DD", {0xDD, 0x34, 0x12}, f1, 17, 0x1234},
        {"undocumented CALL ED", {0xED, 0x34, 0x12}, f1, 17, 0x1234},
        {"undocumented CALL FD", {0xFD, 0x34, 0x12}, f1, 17, 0x1234},
    };
    // Rows run in sequence on the same processor, and many of them move PC, SP or HL, so all three
    // are set anew before each step. Bytes left over from a longer row do no harm, because only
    // one instruction is executed.
    for (const ClockCase& c : cases) {
        for (size_t i = 0; i < c.code.size(); ++i)
            mem()[codeAddr + i] = c.code[i];
        // Low byte first, so a return pops 0x5678. XTHL overwrites these two bytes with HL, which
        // is why they are written for every row.
        mem()[stackAddr] = 0x78;
        mem()[stackAddr + 1] = 0x56;
        cpu.setPC(codeAddr);
        cpu.setSP(stackAddr);
        // Keeps the M operand away from both code and stack, so MVI M or INR M cannot alter what
        // the row is about to execute or pop.
        cpu.setHL(0x4321);
        setA(0, c.flags);
        EXPECT_EQ(step(), c.clocks) << c.name;
        EXPECT_EQ(cpu.getPC(), c.pcAfter) << c.name;
    }
}

TEST_F(Cpu8080Test, ClocksAreMultipliedByTheDivider)
{
    // A quarter of the emulation's frequency makes each processor clock last four emulation
    // clocks, and cpu.clock counts the latter: 17 * 4 = 68.
    cpu.setFrequency(emulation->getFrequency() / 4);
    load({0xC4, 0x00, 0x20}); // CNZ, taken
    setA(0, f1);
    EXPECT_EQ(step(), 17 * 4);
}

// Ties the processor to the disassembler: for every opcode that runs straight on, PC must move by
// the length the disassembler reports.
TEST_F(Cpu8080Test, ProgramCounterAdvancesByTheDisassembledLength)
{
    for (int op = 0; op < 256; ++op) {
        // The mask 0xC7 drops bits 3 to 5, which hold the condition or the restart number, so one
        // comparison covers eight opcodes: 0xDA & 0xC7 is 0xC2, a conditional jump. The four masks
        // cover conditional returns, jumps and calls and RST. The rest are single opcodes that
        // load PC, plus HLT (0x76), which leaves it in place.
        const bool jumps = op == 0x76 || op == 0xE9 || (op & 0xC7) == 0xC0 || (op & 0xC7) == 0xC2 ||
                           (op & 0xC7) == 0xC4 || (op & 0xC7) == 0xC7 || op == 0xC3 || op == 0xC9 ||
                           op == 0xCB || op == 0xCD || op == 0xD9 || op == 0xDD || op == 0xED || op == 0xFD;
        if (jumps)
            continue;
        // As an address the operand is 0x2000, clear of the code; shorter instructions simply
        // leave the spare bytes unexecuted.
        uint8_t code[3] = {static_cast<uint8_t>(op), 0x00, 0x20};
        load({code[0], code[1], code[2]});
        // LXI SP, SPHL, INX SP, pushes and pops all move SP, so it is put back before each opcode.
        cpu.setSP(stackAddr);
        step();
        EXPECT_EQ(cpu.getPC() - codeAddr, instructionLength8080(code)) << disassemble8080(code);
    }
}

TEST_F(Cpu8080Test, DisassemblerTexts)
{
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
        int length;
    };
    // Two-byte operands are printed as a number, high byte first, though they lie low byte first
    // in memory: FF 7F reads 7FFF. Undocumented opcodes appear as DB, yet keep the length with
    // which the processor runs them, so CB still takes three bytes and D9 one.
    const Case cases[] = {
        {{0x3E, 0x0F}, "MVI A, 0F", 2},
        {{0x21, 0xFF, 0x7F}, "LXI H, 7FFF", 3},
        {{0x7E}, "MOV A, M", 1},
        {{0xCB, 0x00, 0x01}, "DB CBH 0100", 3},
        {{0xD9}, "DB D9H", 1},
        {{0xC2, 0x34, 0x12}, "JNZ 1234", 3},
        {{0xD3, 0x05}, "OUT 05", 2},
        {{0x31, 0x00, 0x80}, "LXI SP, 8000", 3},
        {{0x36, 0xA5}, "MVI M, A5", 2},
        {{0xF5}, "PUSH PSW", 1},
        {{0x38}, "DB 38H", 1},
        {{0xFD, 0x34, 0x12}, "DB FDH 1234", 3},
        {{0xFF}, "RST 7", 1},
        {{0xE6, 0x0F}, "ANI 0F", 2},
    };
    for (const Case& c : cases) {
        // Three bytes are handed over whatever the length, so looking at operand bytes never runs
        // past the end of the buffer.
        uint8_t bytes[3] = {};
        for (size_t i = 0; i < c.bytes.size(); ++i)
            bytes[i] = c.bytes[i];
        EXPECT_EQ(disassemble8080(bytes), c.text);
        EXPECT_EQ(instructionLength8080(bytes), c.length) << c.text;
    }
}

// --- Flags --------------------------------------------------------------------------

struct FlagCase {
    const char* name;
    std::vector<uint8_t> code; // run to its end
    // These are A and F before the first instruction; flags that an instruction leaves alone must
    // show up again in flagsAfter.
    uint8_t a, flags;          // before
    uint8_t aAfter, flagsAfter;
};

TEST_F(Cpu8080Test, FlagsOfTheArithmetic)
{
    // Subtraction adds the complement plus one, and AC is the carry out of bit 3 of that sum, not
    // a borrow. CPI 0x20 with A = 0x10 computes 0x10 + 0xDF + 1: the low digits give 0 + F + 1 =
    // 0x10, so AC is set, while C reports the borrow. SUI 0x01 from 0x10 gives 0 + E + 1 = F, so
    // AC is clear. In the first row 0x99 + 0x01 = 0x9A has no carries; DAA then adds 6 for the low
    // digit and 0x60 for the high one, ending at 0x00 with AC and C set.
    const FlagCase cases[] = {
        {"DAA after 0x99 + 0x01", {0xC6, 0x01, 0x27}, 0x99, f1, 0x00, fZ | fAC | fP | f1 | fC},
        {"SUB A sets AC", {0x97}, 0x5A, f1 | fC, 0x00, fZ | fAC | fP | f1},
        {"CMP A sets AC, keeps A", {0xBF}, 0x5A, f1, 0x5A, fZ | fAC | fP | f1},
        {"XRA A clears AC", {0xAF}, 0x5A, f1 | fAC | fC, 0x00, fZ | fP | f1},
        {"ORA A clears AC", {0xB7}, 0x08, f1 | fAC | fC, 0x08, f1},
        {"ANA A copies bit 3 into AC", {0xA7}, 0x08, f1 | fC, 0x08, fAC | f1},
        {"ANA A with bit 3 clear", {0xA7}, 0x80, f1, 0x80, fS | f1},
        {"DCR 0x10 gives AC 0", {0x3D}, 0x10, f1 | fC, 0x0F, fP | f1 | fC},
        {"DCR 0x11 gives AC 1", {0x3D}, 0x11, f1, 0x10, fAC | f1},
        {"INR 0x0F gives AC 1", {0x3C}, 0x0F, f1, 0x10, fAC | f1},
        {"INR 0xFF keeps C", {0x3C}, 0xFF, f1, 0x00, fZ | fAC | fP | f1},
        {"ADD with carry out", {0xC6, 0x80}, 0x80, f1, 0x00, fZ | fP | f1 | fC},
        {"ADC adds the carry", {0xCE, 0x00}, 0x0F, f1 | fC, 0x10, fAC | f1},
        {"SBB borrows", {0xDE, 0x00}, 0x00, f1 | fC, 0xFF, fS | fP | f1 | fC},
        {"SUI with a half borrow", {0xD6, 0x01}, 0x10, f1, 0x0F, fP | f1},
        {"CPI below", {0xFE, 0x20}, 0x10, f1, 0x10, fS | fAC | fP | f1 | fC},
        {"RLC", {0x07}, 0x81, f1, 0x03, f1 | fC},
        {"RRC", {0x0F}, 0x01, f1, 0x80, f1 | fC},
        {"RAL takes the old carry", {0x17}, 0x40, f1 | fC, 0x81, f1},
        {"RAR takes the old carry", {0x1F}, 0x02, f1 | fC, 0x81, f1},
        {"STC", {0x37}, 0x00, f1, 0x00, f1 | fC},
        {"CMC", {0x3F}, 0x00, f1 | fC, 0x00, f1},
        {"CMA keeps the flags", {0x2F}, 0x0F, f1 | fZ, 0xF0, f1 | fZ},
        {"DAA with the high adjustment", {0x27}, 0xA0, f1, 0x00, fZ | fP | f1 | fC},
    };
    for (const FlagCase& c : cases) {
        for (size_t i = 0; i < c.code.size(); ++i)
            mem()[codeAddr + i] = c.code[i];
        cpu.setPC(codeAddr);
        setA(c.a, c.flags);
        // Steps until PC has passed the last byte, so the DAA row runs two instructions. This ends
        // only for straight-line code: a jump backwards or a HLT in a row would loop forever.
        while (cpu.getPC() < codeAddr + c.code.size())
            step();
        EXPECT_EQ(a(), c.aAfter) << c.name;
        EXPECT_EQ(f(), c.flagsAfter) << c.name;
    }
}

TEST_F(Cpu8080Test, FlagRegisterBitsOneAndThreeAndFiveAreFixed)
{
    // The push lands on the same two bytes the pop read, so memory afterwards shows what the
    // register made of the popped value.
    load({0xF1, 0xF5}); // POP PSW, PUSH PSW
    mem()[stackAddr] = 0xFF;
    mem()[stackAddr + 1] = 0x12;
    step();
    step();
    // 0xFF with bits 3 and 5 forced to zero is 0xD7; bit 1 was already one.
    EXPECT_EQ(mem()[stackAddr], 0xD7);
    EXPECT_EQ(mem()[stackAddr + 1], 0x12);
    // Setting AF directly goes through the same rule, this time with bit 1 forced to one.
    cpu.setAF(0x0000);
    EXPECT_EQ(cpu.getAF(), 0x0002);
}

TEST_F(Cpu8080Test, DadCarriesOutOfBit15Only)
{
    // 0x8000 + 0x8001 is 0x10001, which leaves 0x0001 in HL and sets C. Z goes in set and must
    // stay set although the result is not zero, because DAD touches no flag but C.
    load({0x09}); // DAD B
    cpu.setHL(0x8000);
    cpu.setBC(0x8001);
    setA(0, f1 | fZ);
    step();
    EXPECT_EQ(cpu.getHL(), 0x0001);
    EXPECT_EQ(f(), f1 | fZ | fC);
}

// --- Bus order and status words --------------------------------------------------------

TEST_F(Cpu8080Test, BusOrderAndStatusWords)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        std::vector<Access> accesses; // after the opcode fetch
    };
    // Short names for the table. The plain one stands for operand fetches and for ordinary reads
    // and writes of memory alike.
    const uint8_t data = Cpu8080::statusInstruction, stackRead = Cpu8080::statusStackRead,
                  stackWrite = Cpu8080::statusStackWrite;
    // Order matters as much as content here, because the log is compared as a whole. Both bytes of
    // a word are accessed in a fixed order that differs between instructions: LXI and POP read the
    // high byte first, PUSH writes the low byte first. With HL = 0x4321, SHLD stores 0x21 and then
    // 0x43. CALL at 0x1000 pushes 0x1003, the address after its operand, before it reads the
    // target. Without an I/O bus, port 0x12 becomes the memory address 0x1212.
    const Case cases[] = {
        {"LXI reads high first", {0x21, 0x34, 0x12}, {{'r', 0x1002, 0x12, data}, {'r', 0x1001, 0x34, data}}},
        {"LHLD reads its address twice",
         {0x2A, 0x00, 0x20},
         {{'r', 0x1002, 0x20, data},
          {'r', 0x1001, 0x00, data},
          {'r', 0x2001, 0xBB, data},
          {'r', 0x1002, 0x20, data},
          {'r', 0x1001, 0x00, data},
          {'r', 0x2000, 0xAA, data}}},
        {"SHLD writes L then H",
         {0x22, 0x00, 0x20},
         {{'r', 0x1002, 0x20, data},
          {'r', 0x1001, 0x00, data},
          {'w', 0x2000, 0x21, data},
          {'r', 0x1002, 0x20, data},
          {'r', 0x1001, 0x00, data},
          {'w', 0x2001, 0x43, data}}},
        {"PUSH writes low at SP - 2 first",
         {0xC5},
         {{'w', 0x7FFE, 0xCD, stackWrite}, {'w', 0x7FFF, 0xAB, stackWrite}}},
        {"POP reads SP + 1 first", {0xC1}, {{'r', 0x8001, 0x56, stackRead}, {'r', 0x8000, 0x78, stackRead}}},
        {"CALL pushes, then reads its target under the stack status",
         {0xCD, 0x00, 0x30},
         {{'w', 0x7FFE, 0x03, stackWrite},
          {'w', 0x7FFF, 0x10, stackWrite},
          {'r', 0x1002, 0x30, stackWrite},
          {'r', 0x1001, 0x00, stackWrite}}},
        {"RST pushes the address after it",
         {0xEF},
         {{'w', 0x7FFE, 0x01, stackWrite}, {'w', 0x7FFF, 0x10, stackWrite}}},
        {"XTHL reads as a pop, writes as a push",
         {0xE3},
         {{'r', 0x8001, 0x56, stackRead},
          {'r', 0x8000, 0x78, stackRead},
          {'w', 0x8000, 0x21, stackWrite},
          {'w', 0x8001, 0x43, stackWrite}}},
        {"INR M reads, then writes", {0x34}, {{'r', 0x4321, 0x00, data}, {'w', 0x4321, 0x01, data}}},
        {"IN without an I/O bus reads the port on both address halves",
         {0xDB, 0x12},
         {{'r', 0x1001, 0x12, Cpu8080::statusInput}, {'r', 0x1212, 0x00, Cpu8080::statusInput}}},
        {"OUT without an I/O bus", {0xD3, 0x12}, {{'r', 0x1001, 0x12, data}, {'w', 0x1212, 0x00, data}}},
        {"JNZ not taken reads nothing", {0xC2, 0x00, 0x30}, {}},
    };
    // From here on the processor sees the recorder instead of the fixture's RAM, so code and data
    // go into memory.bytes.
    RecordingMemory& memory = record();
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.code.size(); ++i)
            memory.bytes[codeAddr + i] = c.code[i];
        // Earlier rows write to some of these cells: SHLD to 0x2000 and 0x2001, XTHL to the stack,
        // INR M to 0x4321. The values are therefore restored for each row.
        memory.bytes[0x2000] = 0xAA;
        memory.bytes[0x2001] = 0xBB;
        memory.bytes[stackAddr] = 0x78;
        memory.bytes[stackAddr + 1] = 0x56;
        memory.bytes[0x4321] = 0x00;
        memory.bytes[0x1212] = 0x00;
        cpu.setPC(codeAddr);
        cpu.setSP(stackAddr);
        cpu.setBC(0xABCD);
        cpu.setHL(0x4321);
        // The first letter of the row's name sets the flags: a name starting with J gets Z set, so
        // that JNZ is not taken. Renaming a row, or adding one that starts with J, changes what it
        // tests.
        setA(0, c.name[0] == 'J' ? f1 | fZ : f1);
        memory.log.clear();
        step();
        // Fatal on purpose of the lines below, which index the first entry and build a range
        // starting at the second; both need at least one access.
        ASSERT_FALSE(memory.log.empty()) << c.name;
        // The opcode fetch is logged under the idle word; the instruction's own status shows only
        // from the next access on.
        EXPECT_EQ(memory.log[0], (Access{'r', codeAddr, c.code[0], Cpu8080::statusIdle})) << c.name;
        std::vector<Access> rest(memory.log.begin() + 1, memory.log.end());
        EXPECT_EQ(rest, c.accesses) << c.name;
        // The status has to fall back once the step is over, or the next opcode fetch would carry
        // that of the last access.
        EXPECT_EQ(cpu.getStatusWord(), Cpu8080::statusIdle) << c.name;
        EXPECT_FALSE(cpu.isStackAccess()) << c.name;
    }
}

TEST_F(Cpu8080Test, IoGoesToTheIoBusWhenThereIsOne)
{
    // This recorder has no statusSpace, so its entries log a status of 0. The port arrives as the
    // plain number 0x12, not doubled as on the memory bus.
    RecordingMemory ports;
    cpu.setIoAddrSpace(&ports);
    ports.bytes[0x12] = 0x5A;
    load({0xDB, 0x12, 0xD3, 0x34}); // IN 12, OUT 34
    step();
    EXPECT_EQ(a(), 0x5A);
    step();
    // OUT sends the value IN has just loaded into A.
    EXPECT_EQ(ports.bytes[0x34], 0x5A);
    EXPECT_EQ(ports.log, (std::vector<Access>{{'r', 0x12, 0x5A, 0}, {'w', 0x34, 0x5A, 0}}));
    EXPECT_EQ(mem()[0x1212], 0);
}

TEST_F(Cpu8080Test, RetPopsWithoutClocks)
{
    RecordingMemory& memory = record();
    memory.bytes[stackAddr] = 0x34;
    memory.bytes[stackAddr + 1] = 0x12;
    memory.log.clear();
    uint64_t before = cpu.clock;
    // Called directly, outside a step: it pops PC high byte first like the RET instruction, under
    // the stack status, but leaves the clock alone.
    cpu.ret();
    EXPECT_EQ(cpu.clock, before);
    EXPECT_EQ(cpu.getPC(), 0x1234);
    EXPECT_EQ(cpu.getSP(), stackAddr + 2);
    EXPECT_EQ(memory.log, (std::vector<Access>{{'r', 0x8001, 0x12, Cpu8080::statusStackRead},
                                               {'r', 0x8000, 0x34, Cpu8080::statusStackRead}}));
    EXPECT_EQ(cpu.getStatusWord(), Cpu8080::statusIdle);
}

// --- Interrupts -----------------------------------------------------------------------------

TEST_F(Cpu8080Test, InterruptsAreTakenOnlyAfterTheInstructionFollowingEi)
{
    load({0xFB, 0x00, 0x00}); // EI, NOP
    step();
    EXPECT_FALSE(cpu.getInte());
    // interrupt() returns the clocks it took, and 0 means refused; PC is then unchanged. The
    // one-instruction delay lets a handler end in EI and RET without being interrupted before the
    // return.
    EXPECT_EQ(cpu.interrupt(7), 0);
    EXPECT_EQ(cpu.getPC(), codeAddr + 1);
    step();
    EXPECT_TRUE(cpu.getInte());
    // Accepting costs as much as an RST and goes to number * 8, here 7 * 8 = 0x38. It also
    // disables further interrupts until the program enables them again.
    EXPECT_EQ(cpu.interrupt(7), 11);
    EXPECT_EQ(cpu.getPC(), 0x0038);
    EXPECT_FALSE(cpu.getInte());
    // The return address is 0x1002, after EI and NOP, with its low byte at the lower address.
    EXPECT_EQ(mem()[stackAddr - 2], 0x02);
    EXPECT_EQ(mem()[stackAddr - 1], 0x10);
}

TEST_F(Cpu8080Test, EiThenDiLeavesInterruptsDisabled)
{
    // DI must also cancel the enable still pending from EI. The two NOPs give a late enable the
    // chance to show itself.
    load({0xFB, 0xF3, 0x00, 0x00}); // EI, DI, NOP, NOP
    for (int i = 0; i < 4; ++i)
        step();
    EXPECT_FALSE(cpu.getInte());
    EXPECT_EQ(cpu.interrupt(1), 0);
}

class InteRecordingCore : public PlatformCore {
public:
    // Keeps repeated reports of the same level, so the tests see each call and not just each
    // transition.
    void inte(bool on) override { heard.push_back(on); }
    std::vector<bool> heard;
};

TEST_F(Cpu8080Test, TheCoreHearsEveryChangeOfTheInterruptEnableOutput)
{
    InteRecordingCore core;
    core.setName("core");
    PropertyValueList name("core");
    ASSERT_TRUE(cpu.setProperty("core", name));
    cpu.reset();
    // Reset reports the disabled state even though interrupts were not on before.
    EXPECT_EQ(core.heard, std::vector<bool>{false});
    load({0xFB, 0x00, 0xFB, 0xF3}); // EI, NOP, EI, DI
    core.heard.clear();
    step();
    // The core hears true as soon as EI runs, although getInte() turns true, and interrupts are
    // accepted, only after the following instruction. That is why a second true comes with the
    // NOP.
    EXPECT_EQ(core.heard, std::vector<bool>{true}) << "at EI";
    step();
    EXPECT_EQ(core.heard, (std::vector<bool>{true, true})) << "when interrupts come on";
    cpu.interrupt(7);
    EXPECT_EQ(core.heard, (std::vector<bool>{true, true, false})) << "accepting an interrupt";
    // Moves on to the EI, DI pair. DI arrives before the delayed enable, so there is one true and
    // one false, with no second true between them.
    cpu.setPC(codeAddr + 2);
    core.heard.clear();
    step();
    step();
    EXPECT_EQ(core.heard, (std::vector<bool>{true, false})) << "EI; DI";
    EXPECT_FALSE(cpu.getInte());
    cpu.setInte(true);
    EXPECT_EQ(core.heard.size(), 2u) << "setInte tells no one";
    // The core is local to this test while the processor belongs to the fixture and outlives it,
    // so it is detached before it goes away.
    cpu.setCore(nullptr);
}

TEST_F(Cpu8080Test, InterruptPushesUnderTheStackWriteStatus)
{
    RecordingMemory& memory = record();
    cpu.setInte(true);
    // The recorder holds 0x00 at this address, which is no HLT, so the pushed return address is PC
    // itself, 0x1234.
    cpu.setPC(0x1234);
    memory.log.clear();
    cpu.interrupt(2);
    // Fatal, because the entries are indexed below.
    ASSERT_EQ(memory.log.size(), 3u);
    EXPECT_EQ(memory.log[0].kind, 'r'); // the look for a HLT at PC
    EXPECT_EQ(memory.log[1], (Access{'w', 0x7FFE, 0x34, Cpu8080::statusStackWrite}));
    EXPECT_EQ(memory.log[2], (Access{'w', 0x7FFF, 0x12, Cpu8080::statusStackWrite}));
    EXPECT_EQ(cpu.getStatusWord(), Cpu8080::statusIdle);
    EXPECT_EQ(cpu.getPC(), 0x0010);
}

TEST_F(Cpu8080Test, HaltEndsWithAnInterruptAtTheCurrentTime)
{
    load({0xFB, 0x76}); // EI, HLT
    step();
    // The refusal comes from the delay after EI: HLT is the instruction that has to run first.
    EXPECT_EQ(cpu.interrupt(7), 0) << "HLT has not run yet";
    // The scheduler runs the halted processor: 4 clocks a step, PC unchanged.
    emulation->runTicks(100);
    EXPECT_EQ(cpu.getPC(), codeAddr + 1);
    EXPECT_GE(cpu.clock, 100u);
    // The halted processor has run ahead of the emulation's current time. Accepting an interrupt
    // sets its clock back to that time and adds 11, so the handler does not start late by the
    // clocks spent idling.
    uint64_t now = emulation->getCurClock();
    EXPECT_LT(now, cpu.clock);
    EXPECT_EQ(cpu.interrupt(7), 11);
    EXPECT_EQ(cpu.clock, now + 11);
    EXPECT_EQ(cpu.getPC(), 0x0038);
    // PC stood on the HLT at 0x1001, but 0x1002 is pushed; otherwise the handler's return would
    // halt the processor again.
    EXPECT_EQ(mem()[stackAddr - 2], 0x02); // the address after the HLT
    EXPECT_EQ(mem()[stackAddr - 1], 0x10);
}

TEST_F(Cpu8080Test, DebugOnHaltAsksForTheDebuggerEachTime)
{
    cpu.setDebugOnHalt(true);
    load({0x76});
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(emulation->getDebugRequest(), &cpu);
    // Clearing the request lets the second check see a new one rather than the first still
    // standing. The halt itself is unchanged: 4 clocks, and PC stays on the HLT.
    emulation->setDebugRequest(nullptr);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(emulation->getDebugRequest(), &cpu);
    EXPECT_EQ(cpu.getPC(), codeAddr);
}

TEST_F(Cpu8080Test, UndocumentedOpcodesStopTheDebuggerWhenAsked)
{
    cpu.setDebugOnIllegalCmd(true);
    // With the option on, these opcodes are not executed: no clocks pass, and PC and SP stay as
    // they were, so the debugger finds PC on the opcode itself.
    for (uint8_t op : {0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0xCB, 0xD9, 0xDD, 0xED, 0xFD}) {
        emulation->setDebugRequest(nullptr);
        load({op, 0x34, 0x12});
        cpu.setSP(stackAddr);
        EXPECT_EQ(step(), 0) << int(op);
        EXPECT_EQ(cpu.getPC(), codeAddr) << int(op);
        EXPECT_EQ(cpu.getSP(), stackAddr) << int(op);
        EXPECT_EQ(emulation->getDebugRequest(), &cpu) << int(op);
    }
    // With the option off, 0xDD runs as a CALL: 17 clocks, with 0x1003 pushed and no request to
    // the debugger.
    cpu.setDebugOnIllegalCmd(false);
    emulation->setDebugRequest(nullptr);
    load({0xDD, 0x34, 0x12});
    EXPECT_EQ(step(), 17);
    EXPECT_EQ(cpu.getPC(), 0x1234);
    EXPECT_EQ(mem()[stackAddr - 2], 0x03);
    EXPECT_EQ(mem()[stackAddr - 1], 0x10);
    EXPECT_EQ(emulation->getDebugRequest(), nullptr);
}

TEST_F(Cpu8080Test, ResetKeepsTheRegistersButNotTheFlags)
{
    cpu.setStartAddr(0xF800);
    cpu.setBC(0x1234);
    cpu.setInte(true);
    // All eight bits of F are offered; after the reset A is still 0x55, while F is back to its
    // fixed bit alone, giving 0x5502.
    setA(0x55, 0xFF);
    cpu.reset();
    EXPECT_EQ(cpu.getPC(), 0xF800);
    EXPECT_EQ(cpu.getBC(), 0x1234);
    EXPECT_EQ(cpu.getAF(), 0x5502);
    EXPECT_FALSE(cpu.getInte());
    EXPECT_EQ(cpu.getStatusWord(), Cpu8080::statusIdle);
}

// --- Wait states ----------------------------------------------------------------------------

class FixedInstructionWaits : public CpuWaits {
public:
    // Logs its arguments and adds a flat 3 clocks, so both the call and its effect on the step can
    // be checked.
    int instructionWaits(int tag, int opcode, int clocks) override
    {
        calls.push_back({tag, opcode, clocks});
        return 3;
    }
    std::vector<std::vector<int>> calls;
};

// Charges one clock for tag 2 and nothing for other tags, so a step's extra clocks equal the
// number of accesses that carried tag 2.
class CountingAccessWaits : public CpuCycleWaits {
public:
    int accessWaits(int tag) override
    {
        tags.push_back(tag);
        return tag == 2 ? 1 : 0;
    }
    std::vector<int> tags;
};

TEST_F(Cpu8080Test, InstructionWaitsSeeTheTagOfTheOpcodeFetch)
{
    FixedInstructionWaits waits;
    PropertyValueList tag("2");
    ASSERT_TRUE(ram.setProperty("tag", tag));
    cpu.setCpuWaits(&waits);
    cpu.setFrequency(emulation->getFrequency() / 2);
    load({0x3E, 0x07}); // MVI A,7
    // Waits are added before the divider is applied: (7 + 3) * 2 = 20. The hook itself is told 7,
    // the clocks of the instruction without the divider.
    EXPECT_EQ(step(), (7 + 3) * 2);
    EXPECT_EQ(waits.calls, (std::vector<std::vector<int>>{{2, 0x3E, 7}}));
    EXPECT_EQ(a(), 7);

    cpu.setDebugOnIllegalCmd(true);
    // Stopped by the debug option before execution, so the waits are not consulted and the call
    // count stays at one.
    load({0xCB, 0, 0});
    EXPECT_EQ(step(), 0) << "an opcode that is not executed costs nothing";
    EXPECT_EQ(waits.calls.size(), 1u);
}

TEST_F(Cpu8080Test, AccessWaitsChargeEveryMemoryAccess)
{
    CountingAccessWaits waits;
    PropertyValueList tag("2");
    ASSERT_TRUE(ram.setProperty("tag", tag));
    cpu.setCpuCycleWaits(&waits);
    load({0x2A, 0x00, 0x20}); // LHLD 2000
    // LHLD reads its operand twice: one opcode fetch, four operand reads and two data reads make
    // seven accesses, 16 + 7 = 23 clocks.
    EXPECT_EQ(step(), 16 + 7) << "the opcode fetch and six more accesses";
    EXPECT_EQ(waits.tags, std::vector<int>(7, 2));

    waits.tags.clear();
    // With an I/O bus attached, only the opcode and the port number come from tagged memory, which
    // gives two waits.
    cpu.setIoAddrSpace(&recorder);
    load({0xDB, 0x10}); // IN: the port read carries no tag and costs no wait
    EXPECT_EQ(step(), 10 + 2);
    EXPECT_EQ(waits.tags.size(), 2u);
}

// --- Buses ------------------------------------------------------------------------------------

TEST_F(Cpu8080Test, WithoutABusReadsAre0xFFAndWritesVanish)
{
    Cpu8080 lone;
    lone.reset();
    // An opcode read of 0xFF is RST 7, hence PC 0x0038 and 11 clocks. The pushes go nowhere, so
    // ret() later reads 0xFF twice and ends at 0xFFFF.
    lone.runStep(); // 0xFF: RST 7
    EXPECT_EQ(lone.getPC(), 0x0038);
    EXPECT_EQ(lone.clock, 11u);
    lone.setInte(true);
    EXPECT_EQ(lone.interrupt(1), 11);
    lone.ret();
    EXPECT_EQ(lone.getPC(), 0xFFFF);
}

TEST_F(Cpu8080Test, DirectPagesFollowLaterChangesOfTheMemory)
{
    // Code runs from a mirrored 1 KiB memory whose mask is set after the
    // processor has stepped once.
    Ram small(0x400);
    AddrSpace mirrored;
    mirrored.addRange(0, 0xFFFF, &small, 0);
    cpu.setAddrSpace(&mirrored);
    // This INR A is the only instruction planted; A counts how often the processor reached it, at
    // 0x0000 or through the mirror.
    small.getBuffer()[0x000] = 0x3C; // INR A
    cpu.setPC(0x0000);
    setA(0);
    step();
    EXPECT_EQ(a(), 1);
    cpu.setPC(0x0400);
    step(); // outside the memory: 0xFF, RST 7
    EXPECT_EQ(cpu.getPC(), 0x0038);
    PropertyValueList mask("0x3FF");
    // With the mask, 0x0400 & 0x3FF is 0x0000, so the same PC now fetches the INR A. The processor
    // has already read this page, so anything it keeps about the page has to follow the change.
    ASSERT_TRUE(small.setProperty("addrMask", mask));
    cpu.setPC(0x0400);
    step();
    EXPECT_EQ(a(), 2);
    EXPECT_EQ(cpu.getPC(), 0x0401);
}

TEST_F(Cpu8080Test, RomPagesIgnoreWrites)
{
    // A write range of a Rom over plain RAM reads: the Rom's writes vanish.
    Ram code(0x100);
    AddrSpace mixed;
    mixed.addRange(0, 0xFF, &code, 0);
    // Reads at 0x2000 reach the fixture's RAM while writes go to the Rom. A processor that wrote
    // through the place it reads from would leave 0x99 in that RAM.
    mixed.addReadRange(0x2000, 0x20FF, &ram, 0x2000);
    Rom rom("no-such-rom-file.bin", 0x100);
    mixed.addWriteRange(0x2000, 0x20FF, &rom, 0);
    cpu.setAddrSpace(&mixed);
    code.getBuffer()[0] = 0x32; // STA 2000
    code.getBuffer()[1] = 0x00;
    code.getBuffer()[2] = 0x20;
    cpu.setPC(0);
    setA(0x99);
    step();
    EXPECT_EQ(mem()[0x2000], 0x00);
}

TEST_F(Cpu8080Test, AccessWaitsOnDirectPagesTakeTheTagOfEachMemory)
{
    // Tagged RAM below, an untagged Rom above, both reached in place: the
    // waits of each access follow the memory it reaches, as they would one
    // access at a time.
    CountingAccessWaits waits;
    ASSERT_TRUE(ram.setProperty("tag", PropertyValueList("2")));
    Rom rom("no-such-rom-file.bin", 0x100);
    AddrSpace mixed;
    mixed.addRange(0, 0x7FFF, &ram, 0);
    mixed.addReadRange(0x8000, 0x80FF, &rom, 0);
    cpu.setAddrSpace(&mixed);
    cpu.setCpuCycleWaits(&waits);
    load({0x2A, 0x00, 0x80}); // LHLD 8000: code in RAM, the word from the Rom
    // Five of the seven accesses fall in the tagged RAM and two in the Rom, whose tag is 0, so
    // only five waits are added.
    EXPECT_EQ(step(), 16 + 5);
    // Opcode and operand, the high byte, the operand again, the low byte.
    EXPECT_EQ(waits.tags, (std::vector<int>{2, 2, 2, 0, 2, 2, 0}));
    // The Rom has no file contents here, and its bytes read 0xFF.
    EXPECT_EQ(cpu.getHL(), 0xFFFF);
}

TEST_F(Cpu8080Test, AccessWaitsFollowTheMappersSelectedPage)
{
    // Two pages of memories with tags of their own behind a mapper: a switch
    // of page between two steps is taken up by the next one, tags and all.
    CountingAccessWaits waits;
    Ram first(0x10000), second(0x10000);
    ASSERT_TRUE(first.setProperty("tag", PropertyValueList("2")));
    ASSERT_TRUE(second.setProperty("tag", PropertyValueList("3")));
    AddrSpace firstSpace, secondSpace;
    firstSpace.addRange(0, 0xFFFF, &first, 0);
    secondSpace.addRange(0, 0xFFFF, &second, 0);
    AddrSpaceMapper mapper(2);
    ASSERT_TRUE(mapper.setPage(0, &firstSpace));
    ASSERT_TRUE(mapper.setPage(1, &secondSpace));
    AddrSpace bus;
    bus.addRange(0, 0xFFFF, &mapper, 0);
    cpu.setAddrSpace(&bus);
    cpu.setCpuCycleWaits(&waits);
    // Returning to page 0 in the third round shows that going back is noticed too, not only the
    // first switch.
    const struct {
        int page;
        uint8_t value;
    } steps[] = {{0, 0x11}, {1, 0x22}, {0, 0x33}};
    for (const auto& s : steps) {
        mapper.setCurPage(s.page);
        // The code is written into the memory now selected, so the step can fetch the STA only if
        // it follows the mapper.
        Ram& memory = s.page ? second : first;
        const uint8_t sta[] = {0x32, 0x00, 0x20}; // STA 2000
        std::copy(std::begin(sta), std::end(sta), memory.getBuffer() + codeAddr);
        cpu.setPC(codeAddr);
        setA(s.value);
        waits.tags.clear();
        // STA makes four accesses: the opcode, two operand bytes and the store. On page 0 each
        // carries tag 2 and costs a clock, giving 17; tag 3 on page 1 is free, giving 13.
        EXPECT_EQ(step(), 13 + (s.page ? 0 : 4)) << s.page;
        EXPECT_EQ(waits.tags, std::vector<int>(4, s.page ? 3 : 2)) << s.page;
        EXPECT_EQ(memory.getBuffer()[0x2000], s.value) << s.page;
    }
    // The third round replaced 0x11 in the first memory and left the second alone, so no store
    // went to the page selected before.
    EXPECT_EQ(first.getBuffer()[0x2000], 0x33);
    EXPECT_EQ(second.getBuffer()[0x2000], 0x22);
}

} // namespace
} // namespace i8080test
