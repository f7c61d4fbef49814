#include "core/IActive.h"

#include "core/Emulation.h"

IActive::IActive()
{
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
    clock = theEmulation->getCurClock();
}
