/*
 * Carries the frame interrupt from the video circuit to the processor. vrtc marks it pending and
 * tries to deliver it at once; if interrupts are disabled the mark stays, and inte tries again
 * when they are enabled.
 */
#include "machines/pk8000/Pk8000Core.h"

#include "core/Platform.h"
#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "machines/pk8000/Pk8000Renderer.h"

bool Pk8000Core::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (PlatformCore::setProperty(propertyName, values))
        return true;
    if (propertyName == "crtRenderer")
        return borrowObject(values[0], crtRenderer);
    return false;
}

Cpu8080Compatible* Pk8000Core::processor() const
{
    return platform ? dynamic_cast<Cpu8080Compatible*>(platform->getCpu()) : nullptr;
}

bool Pk8000Core::deliver(int ackClocks)
{
    Cpu8080Compatible* cpu = processor();
    // Returning before intPending is cleared keeps the request alive for the next attempt.
    if (!cpu || !cpu->getInte())
        return false;
    intPending = false;
    cpu->interrupt(frameRst);
    cpu->addClock(ackClocks * cpu->getClockDivider());
    return true;
}

void Pk8000Core::vrtc(bool active)
{
    if (!active)
        return;
    intPending = true;
    // Without a renderer the line counts as wide, so the acknowledge costs 5 clocks.
    bool narrow = crtRenderer && crtRenderer->isNarrowLine();
    deliver(narrow ? narrowAckClocks : wideAckClocks);
}

void Pk8000Core::inte(bool on)
{
    // EI tells at once and again when it takes effect; only the second finds
    // the processor's interrupts enabled.
    if (on && intPending)
        deliver(pendingAckClocks);
}

void Pk8000Core::draw()
{
    show(crtRenderer);
}
