#include "core/AddressableDevice.h"

int lastAccessTag = 0;

bool AddressableDevice::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrMask") {
        if (!values[0].isInt())
            return false;
        addrMask = static_cast<int>(values[0].asInt());
        return true;
    }
    if (propertyName == "tag") {
        if (!supportsTags || !values[0].isInt())
            return false;
        tag = static_cast<int>(values[0].asInt());
        return true;
    }
    return false;
}

uint8_t readByteTagged(AddressableDevice* device, int addr, int* tag)
{
    lastAccessTag = 0;
    uint8_t value = device->readByte(addr);
    *tag = lastAccessTag;
    return value;
}

void writeByteTagged(AddressableDevice* device, int addr, uint8_t value, int* tag)
{
    lastAccessTag = 0;
    device->writeByte(addr, value);
    *tag = lastAccessTag;
}
