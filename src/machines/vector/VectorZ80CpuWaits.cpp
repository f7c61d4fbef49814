/*
 * Finds the extra clocks of an instruction from its clock count and leading opcode bytes. Opcode
 * exceptions are tested first; what they leave goes to the table, where 7 clocks get 1 more, and
 * counts outside it get 0.
 */
#include "machines/vector/VectorZ80CpuWaits.h"

#include <iterator>

namespace {

// Extra clocks by the instruction's own clock count, for the rest.
constexpr int vectorZ80WaitTable[24] = {
    0, 0, 0, 0, 0, 3, 2, 1,
    4, 3, 2, 1, 4, 3, 2, 1,
    4, 3, 2, 5, 4, 7, 0, 5,
};

constexpr int djnz = 0x10;
constexpr int edPrefix = 0xED;

bool isPushRstOrRetCondition(int op)
{
    // The masks drop the register pair, vector or condition bits: 0xF5 & 0xCF is 0xC5, so PUSH AF
    // matches.
    return (op & 0xCF) == 0xC5 || (op & 0xC7) == 0xC7 || (op & 0xC7) == 0xC0;
}

} // namespace

int VectorZ80CpuWaits::instructionWaits(int tag, int opcode, int clocks)
{
    (void)tag;
    const int first = opcode & 0xFF;
    switch (clocks) {
    case 8:
        if (first == djnz)
            return 4;
        break;
    case 11:
        if (isPushRstOrRetCondition(first))
            return 5;
        break;
    case 12:
        if (first == edPrefix || (first & 0xDF) == 0xCB)
            return 0;
        break;
    case 13:
        if (first == djnz)
            return 7;
        break;
    case 15:
        if ((opcode & 0xFFDF) == 0xE5DD) // PUSH IX, PUSH IY
            return 5;
        break;
    default:
        break;
    }
    return clocks >= 0 && clocks < static_cast<int>(std::size(vectorZ80WaitTable)) ? vectorZ80WaitTable[clocks] : 0;
}
