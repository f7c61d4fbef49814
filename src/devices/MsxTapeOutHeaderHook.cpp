/*
 * Writes the marker or signature that the input header hook later looks for.
 */
#include "devices/MsxTapeOutHeaderHook.h"

#include "devices/TapeRedirector.h"

bool MsxTapeOutHeaderHook::trigger()
{
    if (!ready() || redirector()->isCancelled() || !openOnDemand())
        return false;
    TapeRedirector& tape = *redirector();
    if (tape.isLvov()) {
        if (regA() != 0) {
            if (tape.getPos() != 0)
                tape.openNextFile();
            for (uint8_t b : lvovSignature)
                tape.writeByte(b);
        }
    } else {
        // The outer modulo turns a full 8 into 0: position 13 gets 3 zeros, position 16 none.
        for (int pad = (casMarkerSize - tape.getPos() % casMarkerSize) % casMarkerSize; pad > 0; --pad)
            tape.writeByte(0);
        for (uint8_t b : casBlockMarker)
            tape.writeByte(b);
    }
    return returnFromRoutine();
}
