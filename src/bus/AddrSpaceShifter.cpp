/*
 * Builds the address-shifting device; a shift of -1 becomes 0, one of 40 becomes 31.
 */
#include "bus/AddrSpaceShifter.h"

AddrSpaceShifter::AddrSpaceShifter(AddressableDevice* target, int shift)
    : target(target), shift(shift < 0 ? 0 : shift > maxShift ? maxShift : shift)
{
}
