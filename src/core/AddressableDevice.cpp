#include "core/AddressableDevice.h"

#include <cstdint>

#include "core/PropertyParsers.h"

int lastAccessTag = 0;

bool AddressableDevice::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrMask") {
        // A mask wider than an int would be cut to other bits; a negative one
        // masks nothing a decoder could use.
        return parseIntInRange(values[0], 0, INT32_MAX, addrMask);
    }
    if (propertyName == "tag") {
        return supportsTags && parseIntInRange(values[0], INT32_MIN, INT32_MAX, tag);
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
