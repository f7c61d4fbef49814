/*
 * Carries the frame interrupt from the retrace to the processor and hands built frames to the
 * window. vrtc and inte share two flags: inteState repeats the processor's last report, and
 * intPending holds a request until the processor reports interrupts off, which accepting one also
 * does.
 */
#include "machines/vector/VectorCore.h"

#include "core/Emulation.h"
#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/CrtRenderer.h"
#include "host/EmuWindow.h"

bool VectorCore::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

void VectorCore::reset()
{
    intPending = false;
    inteState = false;
}

Cpu8080Compatible* VectorCore::processor() const
{
    return platform ? dynamic_cast<Cpu8080Compatible*>(platform->getCpu()) : nullptr;
}

void VectorCore::deliverInterrupt(Cpu8080Compatible* cpu)
{
    // Accepting tells us inte(false), which clears the pending request.
    if (!cpu || !cpu->getInte())
        return;
    cpu->interrupt(frameRst);
    // The 16 clocks are processor clocks, so the divider scales them: with a divider of 2, 32 are
    // added.
    cpu->addClock(acknowledgeClocks * cpu->getClockDivider());
}

void VectorCore::vrtc(bool active)
{
    if (!active || !inteState)
        return;
    // Set before the attempt, because accepting calls inte(false), which must find the flag to
    // clear. If getInte still says no, the flag stays set and the next inte(true) tries again.
    intPending = true;
    deliverInterrupt(processor());
}

void VectorCore::inte(bool on)
{
    inteState = on;
    if (!on) {
        intPending = false;
        return;
    }
    if (intPending)
        deliverInterrupt(processor());
}

void VectorCore::draw()
{
    if (!crtRenderer || !window)
        return;
    if (theEmulation && theEmulation->getDebugRequest())
        crtRenderer->renderUpToNow();
    window->drawFrame(crtRenderer->getFrame());
    window->endDraw();
}
