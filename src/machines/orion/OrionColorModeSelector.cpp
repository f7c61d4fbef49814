/*
 * Passes the low three bits of a write to the renderer, whatever the address, and the picture
 * follows at the next rendered frame. Writing 0x05 gives palette 1 and mode 2.
 */
#include "machines/orion/OrionColorModeSelector.h"

#include "core/PropertyParsers.h"
#include "machines/orion/OrionRenderer.h"

void OrionColorModeSelector::writeByte(int, uint8_t value)
{
    // Bits 7-3 are not wired.
    if (crtRenderer)
        crtRenderer->setModeRegister(value & 0x07);
}

bool OrionColorModeSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}
