/*
 * Accepts the renderer as a property and draws through it. The base class is asked first, so a
 * name it accepts never reaches the check here.
 */
#include "machines/lvov/LvovCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"

bool LvovCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void LvovCore::draw()
{
    renderAndShow(crtRenderer);
}
