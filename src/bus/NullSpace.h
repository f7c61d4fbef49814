#pragma once
// A bus that answers one constant and ignores writes.
#include "core/AddressableDevice.h"

class NullSpace : public AddressableDevice {
public:
    explicit NullSpace(uint8_t readValue) : readValue(readValue) {}

    uint8_t readByte(int addr) override { return readValue; }
    void writeByte(int addr, uint8_t value) override {}

private:
    uint8_t readValue;
};
