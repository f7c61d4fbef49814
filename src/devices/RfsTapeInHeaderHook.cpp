#include "devices/RfsTapeInHeaderHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeInHeaderHook::trigger()
{
    if (!ready() || wavPlaying() || tapeRedirector->isCancelled() || !openOnDemand())
        return false;
    setCarry(false);
    return returnFromRoutine();
}
