#include "machines/apogey/ApogeyCore.h"

#include "core/PropertyParsers.h"
#include "devices/Crt8275Renderer.h"
#include "host/EmuWindow.h"

bool ApogeyCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    return false;
}

void ApogeyCore::vrtc(bool active)
{
    // The controller has decoded the last displayed row when retrace begins.
    if (active && crtRenderer)
        crtRenderer->renderFrame();
}

void ApogeyCore::inte(bool on)
{
    if (crtRenderer)
        crtRenderer->setFontBank(on);
}

void ApogeyCore::draw()
{
    if (!crtRenderer || !window)
        return;
    window->drawFrame(crtRenderer->getFrame());
    window->endDraw();
}
