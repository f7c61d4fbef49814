#pragma once
// The floppy control register (port 1C), written only: bit 0 the drive,
// bit 2 the side, inverted (0 selects side 1).
//
// Property: "fdc" (the Fdc1793).
#include "devices/FddControlRegister.h"

class VectorFddControlRegister : public FddControlRegister {
public:
    static constexpr uint8_t driveBit = 0x01;
    static constexpr int sideShift = 2;

protected:
    void control(Fdc1793& fdc, int addr, uint8_t value) override;
};
