#pragma once
// The base of the registers beside a 1793 through which a machine chooses
// the drive and the side (and on some boards resets the controller). Written
// only: reads answer 0xFF. Each machine's register says what its bits do.
//
// Property: "fdc" (an Fdc1793). Without one, writes do nothing.
#include "core/AddressableDevice.h"

class Fdc1793;

class FddControlRegister : public AddressableDevice {
public:
    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    void writeByte(int addr, uint8_t value) override;

protected:
    // takesAddrMask false: a register that offers its properties to EmuObject
    // first, taking no addrMask or tag.
    explicit FddControlRegister(bool takesAddrMask = true) : takesAddrMask(takesAddrMask) {}

    // What a write does to the controller.
    virtual void control(Fdc1793& fdc, int addr, uint8_t value) = 0;

private:
    Fdc1793* fdc = nullptr; // not owned
    bool takesAddrMask;
};
