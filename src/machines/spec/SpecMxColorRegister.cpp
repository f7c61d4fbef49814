/*
 * Forwards each byte written, whatever the address, to the video RAM's setColor. The register
 * keeps no copy, so the colour in force is held by the video RAM alone.
 */
#include "machines/spec/SpecMxColorRegister.h"

#include "core/PropertyParsers.h"
#include "machines/spec/SpecVideoRam.h"

bool SpecMxColorRegister::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (AddressableDevice::setProperty(propertyName, values))
        return true;
    if (propertyName == "videoRam") {
        return borrowObject(values[0], videoRam);
    }
    return false;
}

void SpecMxColorRegister::writeByte(int addr, uint8_t value)
{
    (void)addr; // every address of the register
    if (videoRam)
        videoRam->setColor(value);
}
