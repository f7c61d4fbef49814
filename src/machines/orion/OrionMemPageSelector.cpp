/*
 * Makes the low two bits of a write the mapper's current page, whatever the address: 0x06 selects
 * page 2. Without a mapper the write is dropped.
 */
#include "machines/orion/OrionMemPageSelector.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"

void OrionMemPageSelector::writeByte(int, uint8_t value)
{
    if (mapper)
        mapper->setCurPage(value & 3);
}

bool OrionMemPageSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "mapper")
        return borrowObject(values[0], mapper);
    return false;
}
