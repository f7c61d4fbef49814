#pragma once
// A machine's per-access wait-state model: the processor asks it after every
// memory read and write for the extra clocks that access cost.
#include "core/EmuObject.h"

class CpuCycleWaits : public EmuObject {
public:
    // tag: the access tag the memory reported (0 for untagged devices).
    // Answers extra processor clocks.
    virtual int accessWaits(int tag) = 0;
};
