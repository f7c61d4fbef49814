// What the Z80's instructions do to registers, memory and flags.
#include "CpuZ80Fixture.h"

#include "cpu/CpuZ80Alu.h"

namespace {

using namespace z80;

// Runs single instructions or short programs on the fixture's Z80 and compares the registers,
// memory and flags they leave. The two tables check the whole F byte, including X and Y (bits 3
// and 5), while several block instruction tests mask out the bits they look at and also count
// clocks. Repeating instructions take one step per transfer, except OTIR and OTDR, which send
// their whole block in one. Table cases share one processor, so each begins with a reset and sets
// its registers and flags after it.
struct FlagCase {
    const char* name;
    std::vector<uint8_t> code;
    uint8_t a, f;       // before
    uint8_t operand;    // in B (and in memory at HL for the (HL) forms)
    uint8_t resultA, resultF;
};

TEST_F(CpuZ80Test, AccumulatorFlagBytes)
{
    // X and Y normally copy bits 3 and 5 of the result, but CP takes them from the operand: 0 -
    // 0x28 gives 0xD8, whose bit 5 is clear, yet F is 0xBB with Y set. SCF takes them from A, and
    // CCF moves the old carry into H. DAA adds 6 when the low digit is above 9, so 0x3C becomes
    // 0x42, and P/V then shows even parity.
    const FlagCase cases[] = {
        {"SBC A,A with carry", {0x9F}, 0x00, flagC, 0, 0xFF, 0xBB},
        {"SBC A,A without carry", {0x9F}, 0x00, 0, 0, 0x00, 0x42},
        {"SUB A", {0x97}, 0x37, 0, 0, 0x00, 0x42},
        {"XOR A", {0xAF}, 0x37, 0xFF, 0, 0x00, 0x44},
        {"CP A keeps A, X and Y from it", {0xBF}, 0x28, 0, 0, 0x28, 0x42 | 0x28},
        {"CP 28 with A = 0: X and Y from the operand", {0xFE, 0x28}, 0x00, 0, 0, 0x00, 0xBB},
        {"ADD overflow", {0x80}, 0x7F, 0, 0x01, 0x80, flagS | flagH | flagPV},
        {"ADD carry and zero", {0x80}, 0xFF, 0, 0x01, 0x00, flagZ | flagH | flagC},
        {"ADC carry in", {0x88}, 0x0E, flagC, 0x01, 0x10, flagH},
        {"SUB borrow", {0x90}, 0x00, 0, 0x01, 0xFF, flagS | flagY | flagH | flagX | flagN | flagC},
        {"SUB overflow", {0x90}, 0x80, 0, 0x01, 0x7F, flagY | flagH | flagX | flagPV | flagN},
        {"AND sets H and parity", {0xA0}, 0xF0, flagC, 0x3C, 0x30, flagY | flagH | flagPV},
        {"OR odd parity", {0xB0}, 0x01, flagC, 0x02, 0x03, flagPV},
        {"INC 7F", {0x3C}, 0x7F, flagC, 0, 0x80, flagS | flagH | flagPV | flagC},
        {"DEC 80", {0x3D}, 0x80, 0, 0, 0x7F, flagY | flagH | flagX | flagPV | flagN},
        {"DEC 10 sets H", {0x3D}, 0x10, 0, 0, 0x0F, flagH | flagX | flagN},
        {"DAA after 15 + 27", {0x27}, 0x3C, 0, 0, 0x42, flagH | flagPV},
        {"DAA after subtraction", {0x27}, 0x0F, flagN | flagH, 0, 0x09, flagPV | flagN | flagX},
        {"DAA high correction", {0x27}, 0x9A, 0, 0, 0x00, flagZ | flagH | flagPV | flagC},
        {"NEG", {0xED, 0x44}, 0x01, 0, 0, 0xFF, flagS | flagY | flagH | flagX | flagN | flagC},
        {"NEG 80", {0xED, 0x44}, 0x80, 0, 0, 0x80, flagS | flagPV | flagN | flagC},
        {"NEG 0", {0xED, 0x44}, 0x00, flagC, 0, 0x00, flagZ | flagN},
        {"CPL", {0x2F}, 0x5A, flagC, 0, 0xA5, flagY | flagH | flagN | flagC},
        {"SCF", {0x37}, 0x28, flagH | flagN, 0, 0x28, flagY | flagX | flagC},
        {"CCF", {0x3F}, 0x00, flagC | flagZ, 0, 0x00, flagZ | flagH},
        {"RLCA keeps S Z P/V", {0x07}, 0x81, flagZ | flagPV, 0, 0x03, flagZ | flagPV | flagC},
        {"RRA", {0x1F}, 0x01, flagC | flagH, 0, 0x80, flagC},
        {"BIT 7,A set", {0xCB, 0x7F}, 0x80, 0, 0, 0x80, flagS | flagH},
        {"BIT 0,A clear", {0xCB, 0x47}, 0x28, flagC, 0, 0x28, flagZ | flagY | flagH | flagX | flagPV | flagC},
        {"BIT 7,(HL): X and Y stay 0", {0xCB, 0x7E}, 0xFF, 0, 0x80, 0xFF, flagS | flagH},
        {"SRA keeps bit 7", {0xCB, 0x2F}, 0x81, 0, 0, 0xC0, flagS | flagPV | flagC},
        {"SLL sets bit 0", {0xCB, 0x37}, 0x80, 0, 0, 0x01, flagC},
        {"RL through carry", {0xCB, 0x17}, 0x00, flagC, 0, 0x01, 0},
        {"SRL", {0xCB, 0x3F}, 0x01, 0, 0, 0x00, flagZ | flagPV | flagC},
    };
    for (const FlagCase& c : cases) {
        cpu.reset();
        cpu.setBC(static_cast<uint16_t>(c.operand << 8));
        cpu.setHL(0x4000);
        memory.bytes[0x4000] = c.operand;
        // The empty list only sets PC. load() takes an initializer list, so the vector's bytes are
        // copied in separately.
        load(0x1000, {});
        std::copy(c.code.begin(), c.code.end(), memory.bytes + 0x1000);
        setA(c.a, c.f);
        step();
        EXPECT_EQ(a(), c.resultA) << c.name;
        EXPECT_EQ(f(), c.resultF) << c.name << std::hex << " F=" << int(f());
        // No case in the table stores to memory, so the byte at HL must be unchanged.
        EXPECT_EQ(memory.bytes[0x4000], c.operand) << c.name;
    }
}

TEST_F(CpuZ80Test, SixteenBitArithmetic)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        uint16_t hl, de;
        uint8_t f;
        uint16_t resultHL;
        uint8_t resultF;
    };
    // ADD HL changes only H, N, C, X and Y: 0x8000 + 0x8000 gives 0 with a carry, and the S and Z
    // set beforehand stay. ADC and SBC set all flags from the 16-bit result, so 0xFFFF + 0 + 1
    // turns Z on. H is the carry out of bit 11, as in 0x0800 + 0x0800, and X and Y come from the
    // high byte, here 0x28 for 0x2800.
    const Case cases[] = {
        {"ADD HL,HL 0800: H", {0x29}, 0x0800, 0, 0, 0x1000, flagH},
        {"ADD HL,HL 8000: C, zero kept clear", {0x29}, 0x8000, 0, flagZ | flagS, 0x0000, flagZ | flagS | flagC},
        {"ADD HL,DE X Y from high byte", {0x19}, 0x2700, 0x0100, 0, 0x2800, flagY | flagX},
        {"ADC HL,DE zero with carry", {0xED, 0x5A}, 0xFFFF, 0x0000, flagC, 0x0000, flagZ | flagH | flagC},
        {"ADC HL,DE overflow", {0xED, 0x5A}, 0x7FFF, 0x0001, 0, 0x8000, flagS | flagH | flagPV},
        {"SBC HL,DE borrow", {0xED, 0x52}, 0x0000, 0x0001, 0, 0xFFFF, flagS | flagY | flagH | flagX | flagN | flagC},
        {"SBC HL,DE equal with carry", {0xED, 0x52}, 0x1235, 0x1234, flagC, 0x0000, flagZ | flagN},
        {"SBC HL,DE overflow", {0xED, 0x52}, 0x8000, 0x0001, 0, 0x7FFF, flagY | flagH | flagX | flagPV | flagN},
    };
    for (const Case& c : cases) {
        cpu.reset();
        cpu.setHL(c.hl);
        cpu.setDE(c.de);
        setA(0, c.f);
        load(0x1000, {});
        std::copy(c.code.begin(), c.code.end(), memory.bytes + 0x1000);
        step();
        EXPECT_EQ(cpu.getHL(), c.resultHL) << c.name;
        EXPECT_EQ(f(), c.resultF) << c.name << std::hex << " F=" << int(f());
    }
}

// BIT shares its prefix with rotates and SET, which write their result back. A write here would
// reach a device mapped at that address, so the log may hold reads only.
TEST_F(CpuZ80Test, BitOnMemoryOnlyReads)
{
    cpu.setHL(0x4000);
    memory.bytes[0x4000] = 0x80;
    load(0x1000, {0xCB, 0x7E});
    memory.logging = true;
    step();
    for (const BusAccess& access : memory.log)
        EXPECT_EQ(access.kind, 'r');
    EXPECT_EQ(f(), flagS | flagH);
}

// RRD turns three digits: memory's low 4 goes to A, A's low 2 to memory's high digit, and memory's
// 3 to its low digit. A's high digit stays, so 0x12 and 0x34 become 0x14 and 0x23. P/V is set
// because 0x14 has two one bits, and the carry is kept.
TEST_F(CpuZ80Test, RotateDigits)
{
    cpu.setHL(0x4000);
    memory.bytes[0x4000] = 0x34;
    setA(0x12, flagC);
    load(0x1000, {0xED, 0x67, 0xED, 0x6F});
    step(); // RRD
    EXPECT_EQ(a(), 0x14);
    EXPECT_EQ(memory.bytes[0x4000], 0x23);
    EXPECT_EQ(f(), flagPV | flagC);
    step(); // RLD: back again
    EXPECT_EQ(a(), 0x12);
    EXPECT_EQ(memory.bytes[0x4000], 0x34);
}

TEST_F(CpuZ80Test, LoadAFromRKeepsCarryXYAndShowsIff2)
{
    // LD A,5A; LD R,A; EI; SCF; LD A,0; LD A,R
    load(0x1000, {0x3E, 0x5A, 0xED, 0x4F, 0xFB, 0x37, 0x3E, 0x00, 0xED, 0x5F});
    // These steps stop just before LD A,R. SCF has put X (bit 3 of 0x5A) and the carry into F, and
    // is also the instruction after which EI takes effect.
    steps(5);
    uint8_t before = f();
    step();
    EXPECT_EQ(a(), 0x5A);
    // P/V reports that interrupts are enabled, not parity. S and Z are clear because 0x5A is
    // positive and nonzero.
    EXPECT_EQ(f(), (before & (flagC | flagsXY)) | flagPV);
}

TEST_F(CpuZ80Test, LdiAndLddFlags)
{
    memory.bytes[0x4000] = 0x22;
    cpu.setHL(0x4000);
    cpu.setDE(0x5000);
    cpu.setBC(0x0002);
    // All flags but P/V, X and Y start set, so the result shows that LDI keeps S, Z and C and
    // clears H and N.
    setA(0x08, flagS | flagZ | flagC | flagH | flagN);
    load(0x1000, {0xED, 0xA0, 0xED, 0xA8});
    step();
    EXPECT_EQ(memory.bytes[0x5000], 0x22);
    EXPECT_EQ(cpu.getHL(), 0x4001);
    EXPECT_EQ(cpu.getDE(), 0x5001);
    EXPECT_EQ(cpu.getBC(), 1);
    // n = 0x22 + 0x08 = 0x2A: X = bit 3, Y = bit 1.
    EXPECT_EQ(f(), flagS | flagZ | flagC | flagX | flagY | flagPV);
    step();
    EXPECT_EQ(cpu.getHL(), 0x4000);
    EXPECT_EQ(cpu.getBC(), 0);
    // P/V tells whether BC is still nonzero: set after the first transfer, clear after this one.
    EXPECT_EQ(f() & flagPV, 0);
}

TEST_F(CpuZ80Test, LdirWithBcZeroCopies64KOnePerStep)
{
    for (int i = 0; i < 0x10000; ++i)
        memory.bytes[i] = static_cast<uint8_t>(i * 7);
    memory.bytes[0x1000] = 0xED;
    memory.bytes[0x1001] = 0xB0;
    cpu.setHL(0x1000);
    cpu.setDE(0x1000); // copies onto itself, so the program stays intact
    // BC is lowered before it is tested, so 0 wraps to 0xFFFF and counts as 65536 transfers.
    cpu.setBC(0);
    cpu.setPC(0x1000);
    int transfers = 0;
    int clocks = 0;
    do {
        clocks += step();
        ++transfers;
        EXPECT_EQ(f() & flagPV, 0);
    } while (cpu.getPC() == 0x1000 && transfers <= 0x10000);
    EXPECT_EQ(transfers, 0x10000);
    // A step that repeats takes 21 clocks and the last one 16.
    EXPECT_EQ(clocks, 0xFFFF * 21 + 16);
    EXPECT_EQ(cpu.getBC(), 0);
    EXPECT_EQ(cpu.getPC(), 0x1002);
}

// The match ends the search with HL one past the matching byte and BC already lowered. Z reports
// the match, and P/V that BC is not yet 0.
TEST_F(CpuZ80Test, CpirStopsAtTheMatch)
{
    memory.bytes[0x4000] = 0x55;
    cpu.setHL(0x4000);
    cpu.setBC(0x0005);
    setA(0x55);
    load(0x1000, {0xED, 0xB1});
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(cpu.getPC(), 0x1002);
    EXPECT_EQ(cpu.getBC(), 4);
    EXPECT_EQ(cpu.getHL(), 0x4001);
    EXPECT_EQ(f() & (flagZ | flagPV | flagN), flagZ | flagPV | flagN);

    // No match: repeats until BC runs out.
    memory.bytes[0x4000] = 0x00;
    memory.bytes[0x4001] = 0x00;
    cpu.setHL(0x4000);
    // A is still 0x55, so neither zero byte matches: the first step repeats in 21 clocks and the
    // second ends in 16 with both Z and P/V clear.
    cpu.setBC(0x0002);
    load(0x1000, {0xED, 0xB1});
    EXPECT_EQ(step(), 21);
    EXPECT_EQ(cpu.getPC(), 0x1000);
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(cpu.getBC(), 0);
    EXPECT_EQ(f() & (flagZ | flagPV), 0);
}

// Z follows the lowered B: clear at 2 to 1, set at 1 to 0. The carry set beforehand survives, and
// N is set each time.
TEST_F(CpuZ80Test, IniCountsBAndSetsZero)
{
    ports.bytes[0x10] = 0xAB;
    cpu.setBC(0x0210);
    cpu.setHL(0x4000);
    setA(0, flagC);
    load(0x1000, {0xED, 0xA2, 0xED, 0xA2});
    step();
    EXPECT_EQ(cpu.getBC(), 0x0110);
    EXPECT_EQ(f() & flagZ, 0);
    EXPECT_EQ(f() & (flagN | flagC), flagN | flagC);
    EXPECT_EQ(memory.bytes[0x4000], 0xAB);
    step();
    EXPECT_EQ(cpu.getBC(), 0x0010);
    EXPECT_NE(f() & flagZ, 0);
    EXPECT_EQ(cpu.getHL(), 0x4002);
}

TEST_F(CpuZ80Test, InirRepeatsWhileBIsNotZero)
{
    ports.bytes[0x10] = 0x77;
    cpu.setBC(0x0210);
    cpu.setHL(0x4000);
    load(0x1000, {0xED, 0xB2});
    EXPECT_EQ(step(), 21);
    // Z is already set although B is still 1, so during INIR it does not tell that the block has
    // ended; PC does.
    EXPECT_EQ(f() & (flagZ | flagN), flagZ | flagN);
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(cpu.getPC(), 0x1002);
    EXPECT_EQ(memory.bytes[0x4001], 0x77);
}

TEST_F(CpuZ80Test, OtirSendsTheWholeBlockInOneStep)
{
    memory.bytes[0x4000] = 1;
    memory.bytes[0x4001] = 2;
    memory.bytes[0x4002] = 3;
    cpu.setBC(0x0320);
    cpu.setHL(0x4000);
    load(0x1000, {0xED, 0xB3});
    ports.logging = true;
    // The step costs 16 clocks whatever the length of the block, so the three writes share one
    // step and no other device's step comes between them.
    EXPECT_EQ(step(), 16);
    const std::vector<BusAccess> expected = {
        {'w', 0x20, 1, false}, {'w', 0x20, 2, false}, {'w', 0x20, 3, false}};
    EXPECT_EQ(ports.log, expected);
    EXPECT_EQ(cpu.getBC(), 0x0020);
    EXPECT_EQ(cpu.getHL(), 0x4003);
    EXPECT_EQ(cpu.getPC(), 0x1002);
    EXPECT_EQ(f() & (flagZ | flagN), flagZ | flagN);

    // B = 0 sends 256 bytes.
    cpu.setBC(0x0020);
    cpu.setHL(0x4000);
    load(0x1000, {0xED, 0xBB});
    ports.log.clear();
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(ports.log.size(), 256u);
    EXPECT_EQ(cpu.getHL(), 0x3F00);
}

TEST_F(CpuZ80Test, IndexedFormsUseIxhIxlAndKeepHL)
{
    cpu.setIX(0x1234);
    cpu.setHL(0x5678);
    cpu.setIY(0x4000);
    memory.bytes[0x3FFF] = 0x99;
    load(0x1000, {
                     0xDD, 0x44,       // LD B,IXh
                     0xDD, 0x6F,       // LD IXl,A
                     0xFD, 0x66, 0xFF, // LD H,(IY-1)
                     0xFD, 0x75, 0x01, // LD (IY+1),L
                     0xDD, 0x29,       // ADD IX,IX
                 });
    setA(0xAB);
    // The prefix replaces H and L only where no indexed memory operand is used: LD H,(IY-1) loads
    // the real H with 0x99, and LD (IY+1),L stores the real L. With IXl = 0xAB, ADD IX,IX doubles
    // 0x12AB.
    steps(5);
    EXPECT_EQ(cpu.getBC() >> 8, 0x12);
    EXPECT_EQ(cpu.getHL(), 0x9978);
    EXPECT_EQ(memory.bytes[0x4001], 0x78);
    EXPECT_EQ(cpu.getIX(), 0x2556); // IXl took A = AB
}

TEST_F(CpuZ80Test, StackInstructionsMarkTheirAccesses)
{
    cpu.setSP(0x8000);
    cpu.setHL(0x1122);
    cpu.setIY(0x3344);
    // PUSH HL, EX (SP),IY and POP HL swap HL and IY through the stack and leave SP where it began.
    load(0x1000, {0xE5, 0xFD, 0xE3, 0xE1});
    memory.logging = true;
    steps(3);
    EXPECT_EQ(cpu.getIY(), 0x1122);
    EXPECT_EQ(cpu.getHL(), 0x3344);
    EXPECT_EQ(cpu.getSP(), 0x8000);
    for (const BusAccess& access : memory.log)
        EXPECT_EQ(access.stack, access.addr >= 0x7FFE) << std::hex << access.addr;
    // The mark must be gone once a step ends, or the next opcode fetch would count as a stack
    // access.
    EXPECT_FALSE(cpu.isStackAccess());
}

// Bits 3 and 5 of F are real storage here, unlike the fixed bits of the 8080's flag byte, so 0xFF
// comes back whole.
TEST_F(CpuZ80Test, PopAfLoadsAllEightFlagBits)
{
    cpu.setSP(0x8000);
    memory.bytes[0x8000] = 0xFF;
    memory.bytes[0x8001] = 0x12;
    load(0x1000, {0xF1});
    step();
    EXPECT_EQ(cpu.getAF(), 0x12FF);
}

TEST_F(CpuZ80Test, RetnAndRetiPopTheReturnAddress)
{
    for (uint8_t op : {0x45, 0x4D}) {
        // The return before has moved SP to 0x8002, and there is no reset in this loop, so SP is
        // set again.
        cpu.setSP(0x8000);
        memory.bytes[0x8000] = 0x34;
        memory.bytes[0x8001] = 0x12;
        load(0x1000, {0xED, op});
        EXPECT_EQ(step(), 14);
        EXPECT_EQ(cpu.getPC(), 0x1234);
        EXPECT_EQ(cpu.getSP(), 0x8002);
    }
}

// ret() is called directly, with no opcode fetched: it pops the low byte, then the high byte, into
// PC and moves SP by 2, but leaves the clock to the caller.
TEST_F(CpuZ80Test, RetPopsWithoutClocks)
{
    cpu.setSP(0x8000);
    memory.bytes[0x8000] = 0x34;
    memory.bytes[0x8001] = 0x12;
    uint64_t before = cpu.clock;
    cpu.ret();
    EXPECT_EQ(cpu.getPC(), 0x1234);
    EXPECT_EQ(cpu.getSP(), 0x8002);
    EXPECT_EQ(cpu.clock, before);
}

} // namespace
