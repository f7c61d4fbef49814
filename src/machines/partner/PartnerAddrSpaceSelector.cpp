/*
 * Passes the high half of each written byte to the address decoder as the new map number, which
 * takes effect within the write.
 */
#include "machines/partner/PartnerAddrSpaceSelector.h"

#include "core/PropertyParsers.h"
#include "machines/partner/PartnerAddrSpace.h"

bool PartnerAddrSpaceSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "addrSpace") {
        return borrowObject(values[0], addrSpace);
    }
    return false;
}

void PartnerAddrSpaceSelector::writeByte(int, uint8_t value)
{
    // 0x35 selects map 3.
    if (addrSpace)
        addrSpace->setMap(value >> mapShift);
}
