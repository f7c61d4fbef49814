/*
 * Picks 2 or 3 clocks by the counter's low bit, starting with 2; accesses with other tags do not
 * advance it.
 */
#include "machines/lvov/LvovCpuCycleWaits.h"

int LvovCpuCycleWaits::accessWaits(int tag)
{
    if (tag != sharedRamTag)
        return 0;
    return (counter++ & 1) ? 3 : 2;
}
