/*
 * Charges one clock by opcode alone, whatever the tag or instruction length.
 */
#include "machines/lvov/LvovCpuWaits.h"

int LvovCpuWaits::instructionWaits(int tag, int opcode, int clocks)
{
    (void)tag;
    (void)clocks;
    return opcode == opcodeOut || opcode == opcodeIn ? 1 : 0;
}
