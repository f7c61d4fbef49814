/*
 * Passes each register write, with its address, to the derived register's control method.
 */
#include "devices/FddControlRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

bool FddControlRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Calling EmuObject directly skips AddressableDevice, whose own properties are therefore not
    // taken.
    if (takesAddrMask ? AddressableDevice::setProperty(propertyName, values)
                      : EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc")
        return borrowObject(values[0], fdc);
    return false;
}

void FddControlRegister::writeByte(int addr, uint8_t value)
{
    if (fdc)
        control(*fdc, addr, value);
}
