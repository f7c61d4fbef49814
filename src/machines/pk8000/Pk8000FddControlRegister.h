#pragma once
// The floppy control register: a write with bit 7 set resets the controller;
// bit 6 selects the drive (0 or 1), bit 4 the head. Reads give 0xFF.
//
// Property: "fdc" (Fdc1793). Without one writes do nothing.
#include "core/AddressableDevice.h"

class Fdc1793;

class Pk8000FddControlRegister : public AddressableDevice {
public:
    static constexpr uint8_t resetBit = 0x80;
    static constexpr int driveShift = 6;
    static constexpr int headShift = 4;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    Fdc1793* fdc = nullptr; // not owned
};
