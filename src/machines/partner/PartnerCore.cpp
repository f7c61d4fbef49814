#include "machines/partner/PartnerCore.h"

#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"
#include "host/GeneralSoundSource.h"
#include "machines/partner/PartnerMcpgSelector.h"

bool PartnerCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer") {
        return borrowObject(values[0], crtRenderer);
    }
    if (propertyName == "mcpgCrtRenderer") {
        return borrowObject(values[0], mcpgCrtRenderer);
    }
    if (propertyName == "mcpgSelector") {
        return borrowObject(values[0], mcpgSelector);
    }
    if (propertyName == "cpu") {
        return borrowObject(values[0], cpu);
    }
    if (propertyName == "beepSoundSource") {
        return borrowObject(values[0], beepSoundSource);
    }
    return false;
}

bool PartnerCore::mcpgShown() const
{
    return mcpgCrtRenderer && mcpgSelector && mcpgSelector->isMcpgOn();
}

void PartnerCore::vrtc(bool active)
{
    if (!active)
        return;
    if (cpu) {
        intPending = true;
        if (cpu->getInte()) {
            intPending = false;
            cpu->interrupt(retraceRst);
        }
    }
    if (crtRenderer)
        crtRenderer->renderFrame();
    if (mcpgShown())
        mcpgCrtRenderer->renderFrame();
}

void PartnerCore::inte(bool on)
{
    // The processor tells of EI at once and again when interrupts are really
    // enabled, one instruction later: only then is the request taken.
    if (on && intPending && cpu && cpu->getInte()) {
        intPending = false;
        cpu->interrupt(retraceRst);
    }
}

void PartnerCore::hrtc(bool active, int lineCounter)
{
    if (active)
        return;
    beepGate = !(lineCounter & beepGateLineBit);
    updateBeeper();
    // A quiet beeper needs no gate: the raster may pass whole rows.
    if (!beepLevel)
        PlatformCore::hrtc(active, lineCounter);
}

void PartnerCore::setBeep(bool bit)
{
    beepLevel = !bit;
    if (beepLevel)
        listenToHrtc();
    updateBeeper();
}

void PartnerCore::updateBeeper()
{
    // Told only of changes: the line counter calls at every scan line.
    const bool out = beepLevel && beepGate;
    if (out == beepOut || !beepSoundSource)
        return;
    beepOut = out;
    beepSoundSource->setValue(out);
}

void PartnerCore::draw()
{
    if (!crtRenderer || !window)
        return;
    window->drawFrame(crtRenderer->getFrame());
    if (mcpgShown())
        window->drawOverlay(mcpgCrtRenderer->getFrame());
    window->endDraw();
}
