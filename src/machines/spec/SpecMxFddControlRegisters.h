#pragma once
// The Specialist-MX's floppy controls beside its 1793 (FFF0-FFF3, written
// only), by address AND 3:
//
//   0  wait for the controller's data request: nothing to do here, since the
//      controller has every byte ready at once
//   1  nothing
//   2  bit 0: the side
//   3  bit 0: the drive (0 or 1)
//
// Property: "fdc" (an Fdc1793). Without it writes are ignored.
#include "devices/FddControlRegister.h"

class SpecMxFddControlRegisters : public FddControlRegister {
protected:
    void control(Fdc1793& fdc, int addr, uint8_t value) override;
};
