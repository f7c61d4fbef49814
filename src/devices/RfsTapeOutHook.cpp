#include "devices/RfsTapeOutHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeOutHook::trigger()
{
    if (!ready() || wavPlaying() || tapeRedirector->isCancelled() || !tapeRedirector->isOpen())
        return false;
    tapeRedirector->writeByte(regC());
    return returnFromRoutine();
}
