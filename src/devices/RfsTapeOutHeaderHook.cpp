/*
 * Returns from the ROM's header routine once the output file is open.
 */
#include "devices/RfsTapeOutHeaderHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeOutHeaderHook::trigger()
{
    if (!ready() || redirector()->isCancelled() || !openOnDemand())
        return false;
    return returnFromRoutine();
}
