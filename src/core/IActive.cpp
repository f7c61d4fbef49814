#include "core/IActive.h"

#include "core/Emulation.h"

IActive::IActive()
{
    // Without an emulation there is no scheduler to join; such a device never runs.
    if (!theEmulation)
        return;
    clock = theEmulation->getCurClock();
    theEmulation->registerActiveDevice(this);
}

IActive::~IActive()
{
    if (theEmulation)
        theEmulation->unregisterActiveDevice(this);
}

void IActive::syncClock()
{
    if (theEmulation)
        clock = theEmulation->getCurClock();
}
