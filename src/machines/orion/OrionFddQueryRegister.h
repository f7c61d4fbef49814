#pragma once
// The floppy add-on's status register, read only: what the controller's
// busy and interrupt-request lines show, without the side effect of reading
// the 1793's own status (which clears its interrupt request).
//
//   bit 0  1 while the controller is not busy
//   bit 7  1 while no interrupt is requested
//   other bits 0
//
// Writes are ignored. Property (offered to AddressableDevice first): "fdc"
// (an Fdc1793 name). Without one it answers 0xFF.
#include "core/AddressableDevice.h"

class Fdc1793;

class OrionFddQueryRegister : public AddressableDevice {
public:
    static constexpr uint8_t notBusyBit = 0x01;
    static constexpr uint8_t noIrqBit = 0x80;

    void writeByte(int, uint8_t) override {}
    uint8_t readByte(int addr) override;
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

private:
    Fdc1793* fdc = nullptr; // not owned
};
