#pragma once
// The floppy control register: a write with bit 7 set resets the controller;
// bit 6 selects the drive (0 or 1), bit 4 the head. Reads give 0xFF.
//
// Property (offered to EmuObject first): "fdc" (Fdc1793). Without one writes
// do nothing.
#include "devices/FddControlRegister.h"

class Pk8000FddControlRegister : public FddControlRegister {
public:
    static constexpr uint8_t resetBit = 0x80;
    static constexpr int driveShift = 6;
    static constexpr int headShift = 4;

    Pk8000FddControlRegister() : FddControlRegister(false) {}

protected:
    void control(Fdc1793& fdc, int addr, uint8_t value) override;
};
