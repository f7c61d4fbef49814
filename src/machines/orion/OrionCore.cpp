#include "machines/orion/OrionCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"
#include "host/GeneralSoundSource.h"

bool OrionCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    if (propertyName == "beepSoundSource")
        return borrowObject(values[0], beepSoundSource);
    return false;
}

void OrionCore::inte(bool on)
{
    if (beepSoundSource)
        beepSoundSource->setValue(on);
}

void OrionCore::draw()
{
    renderAndShow(crtRenderer);
}
