// Decoding through the prefixes, clock counts, interrupts and the register
// interface of the Z80.
#include "CpuZ80Fixture.h"

#include <vector>

#include "cpu/CpuZ80Alu.h"
#include "cpu/DisasmZ80.h"

namespace {

using namespace z80;

// Runs short byte sequences on the fixture's Z80 and checks how far PC moves, how many clocks
// pass, what the registers hold and in which order the bus is used. A test places code in memory,
// points PC at it and calls step(), which hands back the difference in cpu.clock. The table-driven
// tests share one processor and one memory across their cases, so they reset the processor and set
// SP and PC again before each case. One sweep compares the disassembler's length with the PC
// advance and asks movesPcItself which sequences to leave out.
struct ClockCase {
    const char* name;
    std::vector<uint8_t> code;
    uint8_t flags;         // F before the step
    int clocks;            // of the first step
    // Jumps are written as target minus start, so the value may be negative: RET Z taken pops
    // 0x0000 and expects 0x0000 - 0x1000.
    int pcAdvance;         // PC after the first step, relative to the start
};

TEST_F(CpuZ80Test, ClocksOfOneStep)
{
    // A DD or FD that the next opcode cannot use takes 0 clocks and moves PC by 1, so that opcode
    // runs and is charged in the step after. An ED mirror is charged at once but also moves PC by
    // 1: ED 4C takes 8 clocks and leaves PC on the 4C. ED 00, in contrast, passes both bytes for
    // its 8 clocks.
    const ClockCase cases[] = {
        {"NOP", {0x00}, 0, 4, 1},
        {"LD BC,nn", {0x01, 0x34, 0x12}, 0, 10, 3},
        {"DD prefix without indexed form", {0xDD, 0x00}, 0, 0, 1},
        {"DD DD: the first prefix is free", {0xDD, 0xDD, 0x21, 0, 0}, 0, 0, 1},
        {"FD ED: free, ED governs", {0xFD, 0xED, 0x44}, 0, 0, 1},
        {"LD IX,nn", {0xDD, 0x21, 0x34, 0x12}, 0, 14, 4},
        {"ADD IX,BC", {0xDD, 0x09}, 0, 15, 2},
        {"INC (IX+d)", {0xDD, 0x34, 0x01}, 0, 23, 3},
        {"LD B,(IX+d)", {0xDD, 0x46, 0x01}, 0, 19, 3},
        {"EX (SP),IX", {0xDD, 0xE3}, 0, 23, 2},
        {"PUSH IY", {0xFD, 0xE5}, 0, 15, 2},
        {"LD SP,IX", {0xDD, 0xF9}, 0, 10, 2},
        {"LD IXh,n", {0xDD, 0x26, 0x01}, 0, 11, 3},
        {"ADD A,IXl", {0xDD, 0x85}, 0, 8, 2},
        {"DD CB rotate on memory", {0xDD, 0xCB, 0x05, 0x06}, 0, 15, 4},
        {"DD CB BIT on memory", {0xDD, 0xCB, 0x05, 0x46}, 0, 12, 4},
        {"DD CB register form", {0xDD, 0xCB, 0x03, 0x00}, 0, 8, 4},
        {"FD CB SET on memory", {0xFD, 0xCB, 0x05, 0xFE}, 0, 15, 4},
        {"CB RLC B", {0xCB, 0x00}, 0, 8, 2},
        {"CB RLC (HL)", {0xCB, 0x06}, 0, 15, 2},
        {"CB BIT 0,(HL)", {0xCB, 0x46}, 0, 12, 2},
        {"ED NEG", {0xED, 0x44}, 0, 8, 2},
        {"ED 4C: a NEG mirror, runs next step", {0xED, 0x4C}, 0, 8, 1},
        {"ED 55: a RETN mirror, runs next step", {0xED, 0x55}, 0, 14, 1},
        {"ED 00: two-byte no-op", {0xED, 0x00}, 0, 8, 2},
        {"ED 77", {0xED, 0x77}, 0, 8, 1},
        {"ED FF", {0xED, 0xFF}, 0, 8, 2},
        {"SBC HL,BC", {0xED, 0x42}, 0, 15, 2},
        {"LD (nn),BC", {0xED, 0x43, 0, 0x20}, 0, 20, 4},
        {"LD A,R", {0xED, 0x5F}, 0, 9, 2},
        {"RRD", {0xED, 0x67}, 0, 18, 2},
        {"IM 2", {0xED, 0x5E}, 0, 8, 2},
        {"CALL NZ not taken", {0xC4, 0x00, 0x20}, flagZ, 10, 3},
        {"CALL NZ taken", {0xC4, 0x00, 0x20}, 0, 17, 0x2000 - 0x1000},
        {"RET Z taken", {0xC8}, flagZ, 11, 0x0000 - 0x1000},
        {"RET Z not taken", {0xC8}, 0, 5, 1},
        {"JR NC taken", {0x30, 0x10}, 0, 12, 0x12},
        {"JR NC not taken", {0x30, 0x10}, flagC, 7, 2},
        {"JP P,nn either way", {0xF2, 0x00, 0x30}, flagS, 10, 3},
        {"HALT stays on itself", {0x76}, 0, 4, 0},
        {"EX (SP),HL", {0xE3}, 0, 19, 1},
        {"LD SP,HL", {0xF9}, 0, 6, 1},
        {"RST 38", {0xFF}, 0, 11, 0x38 - 0x1000},
    };
    for (const ClockCase& c : cases) {
        cpu.reset();
        cpu.setSP(0x8000);
        // RET Z pops this word and expects PC 0. It is cleared for each case because the EX (SP)
        // cases write to it.
        memory.bytes[0x8000] = 0;
        memory.bytes[0x8001] = 0;
        std::copy(c.code.begin(), c.code.end(), memory.bytes + 0x1000);
        cpu.setPC(0x1000);
        // The flags go in after reset, which clears AF. They decide the conditional cases: C4
        // falls through in 10 clocks with Z set and calls in 17 with Z clear.
        setA(0, c.flags);
        EXPECT_EQ(step(), c.clocks) << c.name;
        // Both sides are cut to 16 bits so that a backward jump compares equal: 0x0000 - 0x1000
        // becomes 0xF000 on each.
        EXPECT_EQ(static_cast<uint16_t>(cpu.getPC() - 0x1000), static_cast<uint16_t>(c.pcAdvance)) << c.name;
    }
}

TEST_F(CpuZ80Test, PrefixWithoutIndexedFormThenRunsUnprefixed)
{
    load(0x1000, {0xDD, 0x00});
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(cpu.getPC(), 0x1001);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(cpu.getPC(), 0x1002);

    // The last of a chain of prefixes governs.
    load(0x2000, {0xDD, 0xFD, 0x21, 0x34, 0x12});
    // The DD gives way to the FD for 0 clocks, then FD 21 34 12 loads IY for 14. IX keeps the 0
    // from the fixture's reset, so the dropped DD leaves no trace.
    EXPECT_EQ(steps(2), 14);
    EXPECT_EQ(cpu.getIY(), 0x1234);
    EXPECT_EQ(cpu.getIX(), 0);
}

// The mirror's second byte is fetched again as an opcode, so the two bytes take two steps and 8 +
// 4 clocks. H = 0x55 makes the LD C,H visible in the low half of BC.
TEST_F(CpuZ80Test, UndefinedEdMirrorRunsItsByteAsUnprefixedOpcode)
{
    cpu.setHL(0x5500);
    load(0x1000, {0xED, 0x4C});
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(step(), 4); // 0x4C: LD C,H
    EXPECT_EQ(cpu.getBC() & 0xFF, 0x55);
    EXPECT_EQ(cpu.getPC(), 0x1002);
}

// The low three bits of the last byte choose the target: 0 rotates B itself, 6 rotates the byte at
// IX + 3. Both start at 0x81, and the rotate brings bit 7 round to bit 0, giving 0x03, so a write
// to the wrong place shows.
TEST_F(CpuZ80Test, IndexedCbRegisterFormLeavesMemoryAlone)
{
    cpu.setIX(0x4000);
    memory.bytes[0x4003] = 0x81;
    cpu.setBC(0x8100);
    load(0x1000, {0xDD, 0xCB, 0x03, 0x00}); // RLC B
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(cpu.getBC() >> 8, 0x03);
    EXPECT_EQ(memory.bytes[0x4003], 0x81);

    load(0x1000, {0xDD, 0xCB, 0x03, 0x06}); // RLC (IX+3)
    EXPECT_EQ(step(), 15);
    EXPECT_EQ(memory.bytes[0x4003], 0x03);
}

// DJNZ lowers B before testing it: B = 1 becomes 0 and falls through in 8 clocks.
TEST_F(CpuZ80Test, DjnzCountsB)
{
    cpu.setBC(0x0100);
    load(0x1000, {0x10, 0x10});
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(cpu.getBC() >> 8, 0);
    EXPECT_EQ(cpu.getPC(), 0x1002);

    // B is now 0 and wraps to 0xFF, which is not zero, so the jump is taken to 0x1002 + 0x10 =
    // 0x1012. A loop entered with B = 0 thus makes 256 passes.
    load(0x1000, {0x10, 0x10});
    EXPECT_EQ(step(), 13);
    EXPECT_EQ(cpu.getBC() >> 8, 0xFF);
    EXPECT_EQ(cpu.getPC(), 0x1012);
}

// The getters follow the active set, so one EX AF,AF' swaps what getAF and getAltAF return, and a
// second one brings them back.
TEST_F(CpuZ80Test, ExchangesFlipTheActiveSets)
{
    cpu.setAF(0x1111);
    cpu.setAltAF(0x2222);
    load(0x1000, {0x08, 0x08});
    step();
    EXPECT_EQ(cpu.getAF(), 0x2222);
    EXPECT_EQ(cpu.getAltAF(), 0x1111);
    EXPECT_EQ(cpu.getAfIndex(), 1);
    step();
    EXPECT_EQ(cpu.getAF(), 0x1111);
    EXPECT_EQ(cpu.getAfIndex(), 0);

    cpu.setBC(1);
    cpu.setDE(2);
    cpu.setHL(3);
    cpu.setAltBC(4);
    cpu.setAltDE(5);
    cpu.setAltHL(6);
    // EXX switches BC, DE and HL together and has an index of its own, apart from the one for AF.
    load(0x1000, {0xD9});
    step();
    EXPECT_EQ(cpu.getBC(), 4);
    EXPECT_EQ(cpu.getDE(), 5);
    EXPECT_EQ(cpu.getHL(), 6);
    EXPECT_EQ(cpu.getAltBC(), 1);
    EXPECT_EQ(cpu.getAltHL(), 3);
    EXPECT_EQ(cpu.getRegSetIndex(), 1);
}

TEST_F(CpuZ80Test, RegisterRNeverCounts)
{
    load(0x1000, {0xED, 0x5F, 0x00, 0x00, 0xED, 0x5F});
    step();
    EXPECT_EQ(a(), 0);
    // A is set to 0x5A and copied to R, three NOPs pass, then A is cleared, so the final 0x5A can
    // come only from an R that did not move.
    load(0x1000, {0x3E, 0x5A, 0xED, 0x4F, 0x00, 0x00, 0x00, 0x3E, 0x00, 0xED, 0x5F});
    steps(7);
    EXPECT_EQ(a(), 0x5A);
    EXPECT_EQ(cpu.getR(), 0x5A);
}

TEST_F(CpuZ80Test, EiTakesEffectAfterTheNextInstruction)
{
    load(0x1000, {0xFB, 0x00, 0x00});
    step();
    EXPECT_FALSE(cpu.getInte());
    // An answer of 0 means the request was not taken. The delay lets a routine end with EI, RET
    // and return before the next interrupt comes in.
    EXPECT_EQ(cpu.interrupt(7), 0);
    step();
    EXPECT_TRUE(cpu.getInte());
    EXPECT_EQ(cpu.getIff(), 3);

    // EI then DI leaves interrupts off.
    load(0x1000, {0xFB, 0xF3, 0x00});
    // The DI runs in the gap before EI takes effect and must cancel it; the NOP gives a surviving
    // EI time to show.
    steps(3);
    EXPECT_FALSE(cpu.getInte());
}

TEST_F(CpuZ80Test, InterruptModes1And0RestartAtTheCallersNumber)
{
    for (int mode : {0, 1}) {
        cpu.reset();
        cpu.setSP(0x8000);
        // ED 46 selects mode 0 and ED 56 mode 1. The NOP lets the EI take effect and leaves PC at
        // 0x1004, the return address expected on the stack.
        load(0x1000, {0xED, static_cast<uint8_t>(mode ? 0x56 : 0x46), 0xFB, 0x00, 0x00});
        steps(3);
        EXPECT_EQ(cpu.getIM(), mode);
        uint64_t before = cpu.clock;
        // Number 7 restarts at 7 * 8 = 0x38. The clocks are both returned and already added to
        // cpu.clock, so a caller that adds them again counts them twice.
        EXPECT_EQ(cpu.interrupt(7), 11);
        EXPECT_EQ(cpu.clock - before, 11u);
        EXPECT_EQ(cpu.getPC(), 0x38);
        EXPECT_EQ(cpu.getSP(), 0x7FFE);
        EXPECT_EQ(memory.bytes[0x7FFF], 0x10);
        EXPECT_EQ(memory.bytes[0x7FFE], 0x04);
        EXPECT_FALSE(cpu.getInte());
    }
}

TEST_F(CpuZ80Test, InterruptMode2WithIFFReadsTheVectorAcrossTheWrap)
{
    memory.bytes[0x0000] = 0x12; // vector high byte, at I * 256 + 0x100
    memory.bytes[0xFFFF] = 0x34; // vector low byte, at I * 256 + 0xFF
    cpu.setSP(0x8000);
    // LD A,FF; LD I,A; IM 2; EI; NOP fill eight bytes, so 0x1008 is the return address.
    load(0x1000, {0x3E, 0xFF, 0xED, 0x47, 0xED, 0x5E, 0xFB, 0x00});
    steps(5);
    EXPECT_EQ(cpu.getI(), 0xFF);
    memory.logging = true;
    EXPECT_EQ(cpu.interrupt(7), 30);
    EXPECT_EQ(cpu.getPC(), 0x1234);
    const std::vector<BusAccess> expected = {
        {'r', 0x1008, 0x00, false}, // is it a HALT?
        {'w', 0x7FFF, 0x10, true},
        {'w', 0x7FFE, 0x08, true},
        {'r', 0x0000, 0x12, false},
        {'r', 0xFFFF, 0x34, false},
    };
    // TestBus logs an address as it arrives, before masking it, so the processor itself must wrap
    // 0xFFFF + 1 to 0x0000; an unwrapped 0x10000 would fail here.
    EXPECT_EQ(memory.log, expected);
}

// HALT keeps PC on itself and spends 4 clocks a step. interrupt() must push the address after it,
// or the return would land on the HALT again.
TEST_F(CpuZ80Test, InterruptLeavesHaltAtTheRequestTime)
{
    cpu.setSP(0x8000);
    load(0x1000, {0xFB, 0x76});
    step();
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(cpu.getPC(), 0x1001);
    EXPECT_EQ(cpu.interrupt(7), 11);
    EXPECT_EQ(cpu.getPC(), 0x38);
    EXPECT_EQ(memory.bytes[0x7FFE], 0x02); // the address after the HALT
    EXPECT_EQ(memory.bytes[0x7FFF], 0x10);
}

TEST_F(CpuZ80Test, StackAndOperandAccessOrder)
{
    cpu.setSP(0x8000);
    load(0x1000, {0xCD, 0x00, 0x20}); // CALL 2000
    memory.logging = true;
    step();
    std::vector<BusAccess> expected = {
        {'r', 0x1000, 0xCD, false},
        {'r', 0x1002, 0x20, false}, // the target, high byte first
        {'r', 0x1001, 0x00, false},
        {'w', 0x7FFF, 0x10, true},  // then the return address, high byte first
        {'w', 0x7FFE, 0x03, true},
    };
    EXPECT_EQ(memory.log, expected);

    // load() fills the array directly and logs nothing, so only the accesses of earlier steps have
    // to be dropped.
    memory.log.clear();
    load(0x2000, {0xC9}); // RET
    step();
    expected = {
        {'r', 0x2000, 0xC9, false},
        {'r', 0x7FFE, 0x03, true},
        {'r', 0x7FFF, 0x10, true},
    };
    EXPECT_EQ(memory.log, expected);
    EXPECT_EQ(cpu.getPC(), 0x1003);

    memory.log.clear();
    cpu.setHL(0xAABB);
    load(0x1000, {0x22, 0x00, 0x30, 0x2A, 0x00, 0x30}); // LD (3000),HL; LD HL,(3000)
    steps(2);
    // The store writes its low byte first, while the load reads its high byte first.
    expected = {
        {'r', 0x1000, 0x22, false}, {'r', 0x1002, 0x30, false}, {'r', 0x1001, 0x00, false},
        {'w', 0x3000, 0xBB, false}, {'w', 0x3001, 0xAA, false},
        {'r', 0x1003, 0x2A, false}, {'r', 0x1005, 0x30, false}, {'r', 0x1004, 0x00, false},
        {'r', 0x3001, 0xAA, false}, {'r', 0x3000, 0xBB, false},
    };
    EXPECT_EQ(memory.log, expected);

    // LD (IX+d),n reads d before n.
    memory.log.clear();
    cpu.setIX(0x4000);
    load(0x1000, {0xDD, 0x36, 0x02, 0x99});
    step();
    expected = {
        {'r', 0x1000, 0xDD, false}, {'r', 0x1001, 0x36, false}, {'r', 0x1002, 0x02, false},
        {'r', 0x1003, 0x99, false}, {'w', 0x4002, 0x99, false},
    };
    EXPECT_EQ(memory.log, expected);
}

TEST_F(CpuZ80Test, PortsUseTheImmediateOrRegisterC)
{
    ports.bytes[0x12] = 0x5A;
    // With B = 0x34, a full 16-bit port address would read the 0 at 0x3412 instead of the 0x5A at
    // 0x12.
    cpu.setBC(0x3412);
    load(0x1000, {0xDB, 0x12, 0xED, 0x78, 0x3E, 0x77, 0xD3, 0x40, 0xED, 0x71});
    step();
    EXPECT_EQ(a(), 0x5A);
    setA(0);
    step();
    EXPECT_EQ(a(), 0x5A); // IN A,(C) from port C alone
    steps(2);
    EXPECT_EQ(ports.bytes[0x40], 0x77);
    // A nonzero byte makes the 0 written by ED 71 visible.
    ports.bytes[0x12] = 0xEE;
    step();
    EXPECT_EQ(ports.bytes[0x12], 0x00); // OUT (C),0
}

// The disassembler's length matches how far a step moves PC, except for the
// instructions that set PC themselves or leave it for the next step.
bool movesPcItself(const uint8_t* b)
{
    uint8_t op = b[0];
    if (op == 0xED) {
        uint8_t e = b[1];
        // PC stays on the instruction while it repeats: with the sweep's BC of 0x0101, LDIR counts
        // down to 0x0100 and is not finished.
        bool repeating = e >= 0xB0 && e < 0xC0 && (e & 7) < 3; // LDIR CPIR INIR (OTIR is one step)
        bool returns = e == 0x45 || e == 0x4D;
        // Columns 4, 5 and 6 of 0x40 to 0x7F repeat NEG, RETN and IM, and except for the values
        // ruled out here or matched by returns they move PC by 1 only. 0x4C has low bits 4 and is
        // a mirror; 0x44 is NEG itself.
        bool mirror = e >= 0x40 && e < 0x80 && ((e & 7) == 4 || (e & 7) == 5 || (e & 7) == 6 || e == 0x77 || e == 0x7F) &&
                      e != 0x44 && e != 0x46 && e != 0x56 && e != 0x5E;
        return repeating || returns || mirror;
    }
    if (op == 0xDD || op == 0xFD) {
        int length = 0, kind = 0;
        // Text starting with "db " marks a prefix that the next opcode cannot use, where a step
        // stops after one byte. DD CB stays in the check, since it moves PC over all four bytes.
        bool noIndexedForm = disassembleZ80(0, b, length, kind).rfind("db ", 0) == 0 && b[1] != 0xCB;
        return noIndexedForm || b[1] == 0xE9; // JP (IX)
    }
    if (op == 0xCB)
        return false;
    // The top two bits give the quarter of the opcode table and the low three the column: 0xC4 has
    // x = 3, z = 4, a CALL cc. NOP and EX AF,AF' share column 0 of the first quarter with the
    // relative jumps, hence op >= 0x10 below.
    uint8_t x = op >> 6, z = op & 7;
    bool conditional = x == 3 && (z == 0 || z == 2 || z == 4); // RET cc, JP cc, CALL cc
    bool relative = x == 0 && z == 0 && op >= 0x10;         // DJNZ, JR
    bool restart = x == 3 && z == 7;
    return conditional || relative || restart || op == 0xC3 || op == 0xC9 || op == 0xCD || op == 0xE9 ||
           op == 0x76;
}

TEST_F(CpuZ80Test, DisassemblerLengthMatchesPcAdvance)
{
    std::vector<std::vector<uint8_t>> forms;
    // Six shapes for each of 256 values make 1536 sequences, with zeros as operands.
    for (int op = 0; op < 256; ++op) {
        uint8_t o = static_cast<uint8_t>(op);
        forms.push_back({o, 0x00, 0x00, 0x00});
        forms.push_back({0xCB, o, 0x00, 0x00});
        forms.push_back({0xED, o, 0x00, 0x00});
        forms.push_back({0xDD, o, 0x00, 0x00});
        forms.push_back({0xFD, o, 0x00, 0x00});
        forms.push_back({0xDD, 0xCB, 0x01, o});
    }
    int checked = 0;
    for (const auto& bytes : forms) {
        if (movesPcItself(bytes.data()))
            continue;
        // With the registers at 0, stores through HL, DE or IX land near address 0, away from the
        // code being measured.
        cpu.reset();
        cpu.setSP(0x8000);
        cpu.setBC(0x0101); // a block instruction ends after one transfer
        std::copy(bytes.begin(), bytes.end(), memory.bytes + 0x1000);
        cpu.setPC(0x1000);
        step();
        int length = 0, kind = 0;
        std::string text = disassembleZ80(0x1000, bytes.data(), length, kind);
        EXPECT_EQ(cpu.getPC() - 0x1000, length) << text;
        ++checked;
    }
    // Fails if movesPcItself grows so wide that the sweep checks too little.
    EXPECT_GT(checked, 1100);
}

TEST_F(CpuZ80Test, ResetClearsRegistersAndStartsAtStartAddr)
{
    cpu.setAF(0x1234);
    cpu.setIX(0x5678);
    cpu.setSP(0x9ABC);
    // IM 2, EI, NOP, EX AF,AF' and EXX make the mode, the interrupt state and both set indices
    // nonzero, so the zeros below must come from reset.
    load(0x1000, {0xED, 0x5E, 0xFB, 0x00, 0x08, 0xD9});
    steps(5);
    cpu.reset();
    EXPECT_EQ(cpu.getAF(), 0);
    EXPECT_EQ(cpu.getIX(), 0);
    EXPECT_EQ(cpu.getSP(), 0);
    EXPECT_EQ(cpu.getPC(), 0);
    EXPECT_EQ(cpu.getIM(), 0);
    EXPECT_EQ(cpu.getIff(), 0);
    EXPECT_EQ(cpu.getAfIndex(), 0);
    EXPECT_EQ(cpu.getRegSetIndex(), 0);
    EXPECT_EQ(cpu.getType(), 1);
}

} // namespace
