#pragma once
// The RAM disk's register (port 10), written only:
//
//   bit 7  window E000-FFFF     bits 3-2  page of the stack
//   bit 6  window 8000-9FFF     bits 1-0  page of the windows
//   bit 5  windows A000-DFFF
//   bit 4  stack mode
//
// Property: "addrSpace" (the VectorAddrSpace).
#include "core/AddressableDevice.h"

class VectorAddrSpace;

class VectorRamDiskSelector : public AddressableDevice {
public:
    static constexpr uint8_t window8000Bit = 0x40;
    static constexpr uint8_t windowsA000C000Bit = 0x20;
    static constexpr uint8_t windowE000Bit = 0x80;
    static constexpr uint8_t stackModeBit = 0x10;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

private:
    VectorAddrSpace* addrSpace = nullptr; // not owned
};
