#include "machines/rk86/Rk86Core.h"

#include "core/PropertyParsers.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"
#include "host/GeneralSoundSource.h"

bool Rk86Core::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    if (propertyName == "beepSoundSource") {
        return borrowObject(values[0], beepSoundSource);
    }
    return false;
}

void Rk86Core::vrtc(bool active)
{
    // The controller has decoded the last displayed row when retrace begins.
    if (active && crtRenderer)
        crtRenderer->renderFrame();
}

void Rk86Core::inte(bool on)
{
    if (beepSoundSource)
        beepSoundSource->setValue(on);
}

void Rk86Core::draw()
{
    if (!crtRenderer || !window)
        return;
    window->drawFrame(crtRenderer->getFrame());
    window->endDraw();
}
