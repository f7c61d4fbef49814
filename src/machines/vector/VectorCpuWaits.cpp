#include "machines/vector/VectorCpuWaits.h"

#include <iterator>

namespace {

// Extra clocks by the instruction's own clock count.
constexpr int vectorWaitTable[20] = {
    0, 0, 0, 0, 0, 3, 0, 1, 0, 0,
    2, 5, 0, 3, 0, 0, 4, 7, 6, 0,
};

} // namespace

int VectorCpuWaits::instructionWaits(int tag, int opcode, int clocks)
{
    (void)tag;
    (void)opcode;
    return clocks >= 0 && clocks < static_cast<int>(std::size(vectorWaitTable)) ? vectorWaitTable[clocks] : 0;
}
