#pragma once
// The PK8000's wait states. The video circuit and the processor share the
// memory, so an instruction costs extra clocks that depend on its opcode, on
// the memory its opcode came from (the ROM, access tag 0, or a RAM bank, any
// other tag) and on whether the beam is in the active part of a line of
// modes 0 and 3 (modeFlag, which the renderer sets). Four tables give them per
// opcode; the conditional returns and calls cost by whether they were taken,
// which their clock count tells.
#include "cpu/CpuWaits.h"

class Pk8000CpuWaits : public CpuWaits {
public:
    int instructionWaits(int tag, int opcode, int clocks) override;

    void setModeFlag(bool on) { modeFlag = on; }
    bool getModeFlag() const { return modeFlag; }

private:
    bool modeFlag = false;
};
