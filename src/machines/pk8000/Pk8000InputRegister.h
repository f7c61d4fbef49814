#pragma once
// Ports 8C and 8D: bit 7 the tape input level, bits 5-0 the joystick (up,
// down, left, right, fire 1, fire 2; 1 = pressed), bit 6 always 0. Writes are
// ignored. Without a keyboard no joystick bit is set.
//
// Property: "keyboard" (Pk8000Keyboard).
#include "core/AddressableDevice.h"

class Pk8000Keyboard;

class Pk8000InputRegister : public AddressableDevice {
public:
    static constexpr uint8_t tapeInBit = 0x80;
    static constexpr uint8_t joystickBits = 0x3F;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;

    void writeByte(int, uint8_t) override {}
    uint8_t readByte(int addr) override;

private:
    Pk8000Keyboard* keyboard = nullptr; // not owned
};
