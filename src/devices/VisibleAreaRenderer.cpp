/*
 * Adds the yes/no border choice to the properties of CrtRenderer, which is asked first when one is
 * set and last when one is read.
 */
#include "devices/VisibleAreaRenderer.h"

#include "core/PropertyParsers.h"

bool VisibleAreaRenderer::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (CrtRenderer::setProperty(propertyName, values))
        return true;
    if (propertyName == "visibleArea")
        return parseYesNo(values[0], visibleArea);
    // Neither class took the name; a derived renderer can still try it.
    return false;
}

std::string VisibleAreaRenderer::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "visibleArea")
        return yesNo(visibleArea);
    return CrtRenderer::getPropertyValue(propertyName);
}
