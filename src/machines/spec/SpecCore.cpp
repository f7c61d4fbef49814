#include "machines/spec/SpecCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"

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
    if (!crtRenderer)
        return;
    crtRenderer->renderFrame();
    if (!window)
        return;
    window->drawFrame(crtRenderer->getFrame());
    window->endDraw();
}
