#include "machines/partner/PartnerFddControlRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

bool PartnerFddControlRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc") {
        return borrowObject(values[0], fdc);
    }
    return false;
}

void PartnerFddControlRegister::writeByte(int, uint8_t value)
{
    if (!fdc)
        return;
    fdc->setDrive((value & driveBBit) ? 1 : 0);
    fdc->setHead((value & sideBit) ? 1 : 0);
}
