/*
 * Moves the tape past a block's header in place of the ROM routine and reports through carry.
 */
#include "devices/MsxTapeInHeaderHook.h"

#include "devices/TapeRedirector.h"

bool MsxTapeInHeaderHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled() || !openOnDemand())
        return false;
    TapeRedirector& tape = *redirector();
    bool noData = !tape.isOpen() || tape.isEof();
    if (tape.isLvov()) {
        // Past position 0 a Lvov file is left where it stands.
        if (tape.getPos() == 0)
            tape.checkPattern(lvovSignature, lvovSignatureSize);
    } else {
        tape.findPattern(casBlockMarker, casMarkerSize);
    }
    setCarry(noData);
    return returnFromRoutine();
}
