/*
 * Answers a port read by combining the keyboard's current joystick bits with the tape input level;
 * the register itself remembers nothing between reads.
 */
#include "machines/pk8000/Pk8000InputRegister.h"

#include "core/PropertyParsers.h"
#include "devices/TapeLines.h"
#include "machines/pk8000/Pk8000Keyboard.h"

bool Pk8000InputRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "keyboard")
        return borrowObject(values[0], keyboard);
    return false;
}

uint8_t Pk8000InputRegister::readByte(int)
{
    // The mask leaves bits 7 and 6 clear before the tape bit is added.
    uint8_t value = keyboard ? static_cast<uint8_t>(keyboard->getJoystick() & joystickBits) : 0;
    if (tapeInputLevel())
        value |= tapeInBit;
    return value;
}
