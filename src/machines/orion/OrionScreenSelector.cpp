/*
 * Turns a write to the screen register into the renderer's screen base; without a renderer the
 * write is dropped.
 */
#include "machines/orion/OrionScreenSelector.h"

#include "core/PropertyParsers.h"
#include "machines/orion/OrionRenderer.h"

void OrionScreenSelector::writeByte(int, uint8_t value)
{
    // Writing 1 inverts to ...FE, and the shift and mask leave 0x8000.
    if (crtRenderer)
        crtRenderer->setScreenBase(static_cast<uint16_t>((~value << 14) & 0xFFFF));
}

bool OrionScreenSelector::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}
