/*
 * Borrows the window named in the configuration and puts a renderer's current frame on it.
 */
#include "core/PlatformCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"

bool PlatformCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    // The base class tries first, so a name it accepts never reaches the test below.
    if (EmuObject::setProperty(propertyName, values))
        return true;
    if (propertyName == "window") {
        // Nothing but a real window is ever drawn to.
        return borrowObject(values[0], window);
    }
    return false;
}

void PlatformCore::show(CrtRenderer* renderer)
{
    if (!renderer || !window)
        return;
    window->drawFrame(renderer->getFrame());
    window->endDraw();
}
