// The wait states: by the memory the opcode came from (tag 0 the ROM, any
// other RAM), by whether the beam draws a narrow line, and for the
// conditional returns and calls by whether they were taken.
#include <gtest/gtest.h>

#include "machines/pk8000/Pk8000CpuWaits.h"

namespace {

// These are memory tags as instructionWaits takes them. The table below also has a row with tag 2,
// which must count as RAM.
constexpr int rom = 0;
constexpr int ram = 1;

// Each row gives the instruction's own clocks and the waits to be added to them, so SHLD (22) from
// the ROM takes 16 + 12 = 28 clocks with the beam off and 16 + 8 = 24 with it on. The beam does
// not simply add waits: NOP from RAM drops from 4 to 2.
TEST(Pk8000CpuWaits, TheTablesByMemoryAndBeam)
{
    const struct {
        int tag;
        bool beam;
        int opcode;
        int clocks;
        int waits;
    } cases[] = {
        {rom, false, 0x00, 4, 1},  {rom, false, 0x22, 16, 12}, {rom, false, 0xE3, 18, 10}, {rom, false, 0xCD, 17, 11},
        {rom, true, 0x00, 4, 1},   {rom, true, 0x22, 16, 8},   {rom, true, 0x32, 13, 5},   {rom, true, 0x35, 10, 5},
        {rom, true, 0xC5, 11, 7},  {rom, true, 0xE7, 11, 6},   {rom, true, 0xCD, 17, 9},   {rom, true, 0xE3, 18, 9},
        {ram, false, 0x00, 4, 4},  {ram, false, 0x7E, 7, 5},   {ram, false, 0x86, 7, 5},   {ram, false, 0xE3, 18, 18},
        {2, false, 0x2A, 16, 8},   {ram, true, 0x2A, 16, 14},  {ram, true, 0x00, 4, 2},    {ram, true, 0xCD, 17, 13},
        {ram, true, 0x76, 7, 2},   {ram, true, 0xF3, 4, 2},
    };
    Pk8000CpuWaits waits;
    for (const auto& c : cases) {
        // One object serves all the rows and keeps the flag between calls, so it is set before
        // each lookup.
        waits.setModeFlag(c.beam);
        EXPECT_EQ(waits.instructionWaits(c.tag, c.opcode, c.clocks), c.waits)
            << "tag " << c.tag << (c.beam ? ", beam on" : "") << ", opcode " << std::hex << c.opcode;
    }
}

// The clocks passed in are what tells a taken instruction from one not taken. The opcode is still
// needed, since 11 clocks mean a taken return but a call not taken. An untaken call from the ROM
// has more waits than a taken one with the beam off, 14 against 11, though its total is smaller:
// 25 clocks against 28.
TEST(Pk8000CpuWaits, ConditionalReturnsAndCallsCostByWhetherTheyWereTaken)
{
    // RET cc takes 5 clocks or 11, CALL cc 11 or 17.
    const struct {
        int tag;
        bool beam;
        int retNotTaken, retTaken, callNotTaken, callTaken;
    } cases[] = {
        {rom, false, 1, 3, 14, 11},
        {rom, true, 1, 3, 14, 9},
        {ram, false, 3, 5, 5, 15},
        {ram, true, 1, 7, 7, 13},
    };
    Pk8000CpuWaits waits;
    for (const auto& c : cases) {
        waits.setModeFlag(c.beam);
        for (int condition = 0; condition < 8; ++condition) {
            // The condition sits in bits 3-5 of the opcode: condition 3 gives D8 (RC) and DC (CC).
            const int ret = 0xC0 | condition << 3, call = 0xC4 | condition << 3;
            SCOPED_TRACE(testing::Message() << "tag " << c.tag << (c.beam ? ", beam on" : "") << ", condition "
                                            << condition);
            EXPECT_EQ(waits.instructionWaits(c.tag, ret, 5), c.retNotTaken);
            EXPECT_EQ(waits.instructionWaits(c.tag, ret, 11), c.retTaken);
            EXPECT_EQ(waits.instructionWaits(c.tag, call, 11), c.callNotTaken);
            EXPECT_EQ(waits.instructionWaits(c.tag, call, 17), c.callTaken);
        }
    }
}

} // namespace
