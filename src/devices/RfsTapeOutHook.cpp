/*
 * Passes register C to an already open tape file, then returns from the routine.
 */
#include "devices/RfsTapeOutHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeOutHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled() || !redirector()->isOpen())
        return false;
    redirector()->writeByte(regC());
    return returnFromRoutine();
}
