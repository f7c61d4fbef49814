/*
 * Builds the status byte from two queries of the controller, both inverted: idle with no interrupt
 * request reads 0x81, busy with no request 0x80, and busy with a request 0.
 */
#include "machines/orion/OrionFddQueryRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

uint8_t OrionFddQueryRegister::readByte(int)
{
    if (!fdc)
        return 0xFF;
    uint8_t value = 0;
    if (!fdc->isBusy())
        value |= notBusyBit;
    if (!fdc->isIrq())
        value |= noIrqBit;
    return value;
}

bool OrionFddQueryRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc")
        return borrowObject(values[0], fdc);
    return false;
}
