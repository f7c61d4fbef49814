/*
 * Answers the ROM's byte routine from the redirected tape file.
 */
#include "devices/RfsTapeInHook.h"

#include "devices/TapeRedirector.h"

bool RfsTapeInHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled())
        return false;
    TapeRedirector& tape = *redirector();
    uint8_t value = 0;
    if (tape.isOpen() && !tape.isEof()) {
        value = tape.readByte();
        // The read itself may end cancelled, so this is checked again before A changes.
        if (tape.isCancelled())
            return false;
    }
    setAWithCarry(value, false);
    return returnFromRoutine();
}
