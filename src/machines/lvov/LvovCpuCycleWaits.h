#pragma once
// The Lvov's per-access waits: the RAM (tag 1) is one DRAM array that the
// video circuit reads between the processor's accesses, so each access to it
// waits for the video's turn: 2 and 3 clocks alternately. The count runs on
// across resets, as the video circuit does. Other memory (the ROM) does not
// wait.
#include "cpu/CpuCycleWaits.h"

class LvovCpuCycleWaits : public CpuCycleWaits {
public:
    static constexpr int sharedRamTag = 1;

    int accessWaits(int tag) override;

private:
    int counter = 0; // tag-1 accesses so far
};
