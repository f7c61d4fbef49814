#include "machines/pk8000/Pk8000FddControlRegister.h"

#include "core/PropertyParsers.h"
#include "devices/Fdc1793.h"

bool Pk8000FddControlRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "fdc")
        return borrowObject(values[0], fdc);
    return false;
}

void Pk8000FddControlRegister::writeByte(int, uint8_t value)
{
    if (!fdc)
        return;
    if (value & resetBit)
        fdc->reset();
    fdc->setDrive((value >> driveShift) & 1);
    fdc->setHead((value >> headShift) & 1);
}
