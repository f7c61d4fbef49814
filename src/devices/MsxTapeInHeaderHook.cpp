#include "devices/MsxTapeInHeaderHook.h"

#include "devices/TapeRedirector.h"

bool MsxTapeInHeaderHook::trigger()
{
    if (!ready() || wavPlaying() || tapeRedirector->isCancelled() || !openOnDemand())
        return false;
    TapeRedirector& tape = *tapeRedirector;
    bool noData = !tape.isOpen() || tape.isEof();
    if (tape.isLvov()) {
        if (tape.getPos() == 0)
            tape.checkPattern(lvovSignature, lvovSignatureSize);
    } else {
        tape.findPattern(casBlockMarker, casMarkerSize);
    }
    setCarry(noData);
    return returnFromRoutine();
}
