#include "machines/vector/VectorFddControlRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

bool VectorFddControlRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc")
        return borrowObject(values[0], fdc);
    return false;
}

void VectorFddControlRegister::writeByte(int addr, uint8_t value)
{
    (void)addr;
    if (!fdc)
        return;
    fdc->setDrive(value & driveBit);
    fdc->setHead(1 - ((value >> sideShift) & 1));
}
