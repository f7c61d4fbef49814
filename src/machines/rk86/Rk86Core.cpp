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
        crtRenderer = findObjectAs<CrtRenderer>(values[0]);
        return true;
    }
    if (propertyName == "beepSoundSource") {
        beepSoundSource = findObjectAs<GeneralSoundSource>(values[0]);
        return true;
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
