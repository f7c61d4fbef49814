#pragma once
// The floppy control register (port 1C), written only: bit 0 the drive,
// bit 2 the side, inverted (0 selects side 1).
//
// Property: "fdc" (the Fdc1793).
#include "core/AddressableDevice.h"

class Fdc1793;

class VectorFddControlRegister : public AddressableDevice {
public:
    static constexpr uint8_t driveBit = 0x01;
    static constexpr int sideShift = 2;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    Fdc1793* fdc = nullptr; // not owned
};
