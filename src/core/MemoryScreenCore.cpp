/*
 * Renders a fresh frame on each draw and passes the renderer to show, which hands that frame to
 * the window.
 */
#include "core/MemoryScreenCore.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"

bool MemoryScreenCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void MemoryScreenCore::draw()
{
    // Without a window the frame is still rendered.
    if (!crtRenderer)
        return;
    // Rendering comes first, since show only fetches the frame the renderer holds.
    crtRenderer->renderFrame();
    show(crtRenderer);
}
