/*
 * Opens the input only after readiness, WAV playback and cancellation are checked, then returns
 * from the routine.
 */
#include "devices/RfsTapeInHeaderHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeInHeaderHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled() || !openOnDemand())
        return false;
    setCarry(false);
    return returnFromRoutine();
}
