/*
 * Passes what is written to port A on to a borrowed Covox, if one is set, after the base class has
 * taken the byte.
 */
#include "machines/vector/VectorPpi8255Circuit2.h"

#include "core/PropertyParsers.h"
#include "devices/Covox.h"

bool VectorPpi8255Circuit2::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "covox")
        return borrowObject(values[0], covox);
    return false;
}

void VectorPpi8255Circuit2::setPortA(uint8_t value)
{
    Ppi8255Circuit::setPortA(value);
    // Bit 0 is lost: 0xFF gives 127.
    if (covox)
        covox->setValue(value >> 1);
}
