/*
 * Latches each written byte, whatever the address, and hands it to the attached mapper as a page
 * number.
 */
#include "bus/PageSelector.h"

#include "bus/AddrSpaceMapper.h"
#include "core/PropertyParsers.h"

void PageSelector::writeByte(int addr, uint8_t newValue)
{
    value = newValue;
    // A value past the mapper's last page stays latched but leaves the selection alone.
    if (mapper)
        mapper->setCurPage(value);
}

bool PageSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // Only EmuObject's properties: a selector takes no addrMask or tag.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "mapper") {
        return borrowObject(values[0], mapper);
    }
    return false;
}
