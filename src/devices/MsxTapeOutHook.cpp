/*
 * Writes one byte per trigger, using count to tell the repeats of a Lvov type byte from data.
 */
#include "devices/MsxTapeOutHook.h"

#include <climits>

#include "devices/TapeRedirector.h"

bool MsxTapeOutHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TapeHook::setProperty(propertyName, values))
        return true;
    if (propertyName == "outReg")
        return parseOutReg(values[0], outRegC, "C");
    return false;
}

bool MsxTapeOutHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled() || !redirector()->isOpen())
        return false;
    TapeRedirector& tape = *redirector();
    uint8_t value = outRegC ? regC() : regA();
    if (count != 0 && tape.getPos() == afterSignature)
        count = 0;
    // Count 0 is the type byte itself and is stored; 10 is the first byte stored after it.
    bool typeRepeat = tape.isLvov() && count >= 1 && count <= typeRepeats;
    if (!typeRepeat)
        tape.writeByte(value);
    // Stopping at INT_MAX avoids signed overflow.
    if (count < INT_MAX)
        ++count;
    return returnFromRoutine();
}
