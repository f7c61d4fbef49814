/*
 * Checks the Z80 disassembler by giving it a few bytes at a chosen address and comparing the text,
 * the instruction length and the kind it reports. A helper pads the bytes to a full four-byte
 * window and passes the results back, and a table of cases runs through it at address 1000. Two
 * further tests cover what one address cannot show: relative targets that cross the ends of the
 * 64K space, and the number of opcodes that have an indexed form after DD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/DisasmZ80.h"
#include "cpu/InstructionKind.h"

namespace {

struct DisasmCase {
    // Only the bytes that matter to the case are listed; disassembleAt adds the rest.
    std::vector<uint8_t> bytes;
    const char* text;
    int length;
    int kind;
};

std::string disassembleAt(uint16_t addr, std::vector<uint8_t> bytes, int& length, int& kind)
{
    // Four bytes is the longest instruction in the table, so a short case such as C8 becomes C8 00
    // 00 00 and the decoder has operand bytes to read. The vector is a copy, which leaves the
    // caller's case unchanged.
    bytes.resize(4, 0);
    return disassembleZ80(addr, bytes.data(), length, kind);
}

TEST(DisasmZ80Test, TextLengthAndKindAtAddress1000)
{
    // Relative targets count from the end of the instruction: 10 05 gives 1000 + 2 + 5 = 1007, and
    // 20 80 gives 1002 - 80 = 0F82. Index displacements are signed too, so 85 shows as -7b. After
    // DD CB or FD CB the displacement comes before the opcode byte. The repeating ldir and otir,
    // djnz and halt share IK_CALL with call and rst, while jr is IK_PLAIN with or without a
    // condition.
    const DisasmCase cases[] = {
        {{0x18, 0xFE}, "jr 1000", 2, IK_PLAIN},
        {{0x10, 0x05}, "djnz 1007", 2, IK_CALL},
        {{0xDD, 0x36, 0x85, 0x12}, "ld (ix-7b), 12", 4, IK_PLAIN},
        {{0xFD, 0xCB, 0x05, 0x46}, "bit 0, (iy+05)", 4, IK_PLAIN},
        {{0xDD, 0xCB, 0x05, 0x00}, "rlc b=(ix+05)", 4, IK_PLAIN},
        {{0xDD, 0x00}, "db dd, 00", 2, IK_PLAIN},
        {{0xED, 0x00}, "db ed, 00", 2, IK_PLAIN},
        {{0xAE}, "xor  (hl)", 1, IK_PLAIN},
        {{0xFF}, "rst 38", 1, IK_CALL},
        {{0xED, 0xB0}, "ldir", 2, IK_CALL},
        {{0xED, 0x4D}, "reti", 2, IK_RETURN},
        // Operand forms of every template letter.
        {{0x01, 0x34, 0x12}, "ld bc, 1234", 3, IK_PLAIN},
        {{0x3A, 0xCD, 0xAB}, "ld a, (ABCD)", 3, IK_PLAIN},
        {{0xCD, 0x00, 0x80}, "call 8000", 3, IK_CALL},
        {{0xC4, 0x00, 0x80}, "call nz, 8000", 3, IK_CALL},
        {{0xC8}, "ret z", 1, IK_RETURN},
        {{0xD3, 0x7F}, "out (7F), a", 2, IK_PLAIN},
        {{0x20, 0x80}, "jr nz, 0F82", 2, IK_PLAIN},
        {{0x08}, "ex af, af'", 1, IK_PLAIN},
        {{0x76}, "halt", 1, IK_CALL},
        {{0xCB, 0x7E}, "bit 7, (hl)", 2, IK_PLAIN},
        {{0xCB, 0x37}, "sll a", 2, IK_PLAIN},
        {{0xDD, 0x21, 0x34, 0x12}, "ld ix, 1234", 4, IK_PLAIN},
        {{0xFD, 0x2A, 0x34, 0x12}, "ld iy, (1234)", 4, IK_PLAIN},
        {{0xDD, 0x26, 0x55}, "ld ixh, 55", 3, IK_PLAIN},
        {{0xFD, 0x65}, "ld iyh, iyl", 2, IK_PLAIN},
        {{0xDD, 0x74, 0x10}, "ld (ix+10), h", 3, IK_PLAIN},
        {{0xFD, 0xAE, 0xFF}, "xor  (iy-01)", 3, IK_PLAIN},
        {{0xDD, 0xE9}, "jp (ix)", 2, IK_PLAIN},
        {{0xDD, 0x29}, "add ix, ix", 2, IK_PLAIN},
        {{0xFD, 0xCB, 0x80, 0xFE}, "set 7, (iy-80)", 4, IK_PLAIN},
        {{0xDD, 0xCB, 0x01, 0x47}, "bit a=0, (ix+01)", 4, IK_PLAIN},
        {{0xED, 0x43, 0x34, 0x12}, "ld (1234),bc", 4, IK_PLAIN},
        {{0xED, 0x42}, "sbc hl,bc", 2, IK_PLAIN},
        {{0xED, 0x47}, "ld i,a", 2, IK_PLAIN},
        {{0xED, 0x5F}, "ld a, r", 2, IK_PLAIN},
        {{0xED, 0x70}, "in 0, (c)", 2, IK_PLAIN},
        {{0xED, 0x71}, "out (c), 0", 2, IK_PLAIN},
        {{0xED, 0x4C}, "neg *", 2, IK_PLAIN},
        {{0xED, 0x55}, "retn", 2, IK_RETURN},
        {{0xED, 0x5E}, "im 2", 2, IK_PLAIN},
        {{0xED, 0x77}, "db ed, 77", 2, IK_PLAIN},
        {{0xED, 0xB3}, "otir", 2, IK_CALL},
        {{0xED, 0xA1}, "cpi", 2, IK_PLAIN},
    };
    for (const DisasmCase& c : cases) {
        // No case expects -1, so a result the decoder failed to set would show up as a mismatch.
        int length = -1;
        int kind = -1;
        std::string text = disassembleAt(0x1000, c.bytes, length, kind);
        // The cast prints the byte as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(text, c.text) << "first byte " << int(c.bytes[0]);
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(kind, c.kind) << c.text;
    }
}

TEST(DisasmZ80Test, RelativeTargetWrapsAround64K)
{
    int length = 0;
    int kind = 0;
    // FFFE + 2 + 5 passes 10000 and leaves 0005; 0000 + 2 - 10 goes below zero and gives FFF2.
    EXPECT_EQ(disassembleAt(0xFFFE, {0x18, 0x05}, length, kind), "jr 0005");
    EXPECT_EQ(disassembleAt(0x0000, {0x18, 0xF0}, length, kind), "jr FFF2");
}

// The index table has an entry of its own at exactly 86 positions; every other
// DD xx shows as the two bytes.
TEST(DisasmZ80Test, IndexTableHas86IndexedForms)
{
    int indexed = 0;
    for (int op = 0; op < 256; ++op) {
        int length = 0;
        int kind = 0;
        std::string text = disassembleAt(0, {0xDD, static_cast<uint8_t>(op), 0, 0}, length, kind);
        // Searching back from position 0 can match only at the start, which makes this a prefix
        // test. The prefix CB counts as one form, because with zero bytes after it the text is a
        // rotate of (ix+00).
        if (text.rfind("db dd, ", 0) != 0)
            ++indexed;
    }
    EXPECT_EQ(indexed, 86);
}

} // namespace
