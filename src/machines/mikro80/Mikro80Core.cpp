/*
 * Draws by handing the borrowed renderer to renderAndShow; a property name is compared with
 * crtRenderer only after PlatformCore has declined it.
 */
#include "machines/mikro80/Mikro80Core.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"

bool Mikro80Core::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void Mikro80Core::draw()
{
    renderAndShow(crtRenderer);
}
