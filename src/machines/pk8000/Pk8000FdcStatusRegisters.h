#pragma once
// The controller's state as the program sees it: four bytes the program
// stores (at addresses 0-3 of the register), of which a read, at any address,
// answers the one for the controller's present busy and interrupt-request
// lines: status[2 * busy + irq]. Reading them leaves the request as it is.
//
// Property: "fdc" (Fdc1793). Without one the controller counts as idle.
#include <cstdint>

#include "core/AddressableDevice.h"

class Fdc1793;

class Pk8000FdcStatusRegisters : public AddressableDevice {
public:
    static constexpr int statusCount = 4;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override { status[addr & (statusCount - 1)] = value; }
    uint8_t readByte(int addr) override;

private:
    Fdc1793* fdc = nullptr; // not owned
    uint8_t status[statusCount] = {};
};
