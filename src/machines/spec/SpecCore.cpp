/*
 * Borrows the renderer named by a property, once PlatformCore has declined the name, and hands it
 * to renderAndShow at each draw.
 */
#include "machines/spec/SpecCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"

bool SpecCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    return false;
}

void SpecCore::draw()
{
    renderAndShow(crtRenderer);
}
