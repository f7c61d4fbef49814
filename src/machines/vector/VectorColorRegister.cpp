/*
 * Passes each byte written, whatever the address, to the renderer as a palette value; the write is
 * dropped while no renderer is set.
 */
#include "machines/vector/VectorColorRegister.h"

#include "core/PropertyParsers.h"
#include "machines/vector/VectorRenderer.h"

bool VectorColorRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void VectorColorRegister::writeByte(int addr, uint8_t value)
{
    (void)addr;
    if (crtRenderer)
        crtRenderer->setPalette(value);
}
