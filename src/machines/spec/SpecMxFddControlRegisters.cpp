#include "machines/spec/SpecMxFddControlRegisters.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

namespace {
constexpr int sideRegister = 2;
constexpr int driveRegister = 3;
} // namespace

bool SpecMxFddControlRegisters::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc") {
        return borrowObject(values[0], fdc);
    }
    return false;
}

void SpecMxFddControlRegisters::writeByte(int addr, uint8_t value)
{
    if (!fdc)
        return;
    switch (addr & 3) {
    case sideRegister:
        fdc->setHead(value & 1);
        break;
    case driveRegister:
        fdc->setDrive(value & 1);
        break;
    default:
        break;
    }
}
