/*
 * Does the ROM output routine's work on a file: each call opens one if needed, drops everything
 * through the first 0xE6, writes the rest and returns from the routine.
 */
#include "devices/RkTapeOutHook.h"

#include "devices/TapeRedirector.h"

bool RkTapeOutHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TapeHook::setProperty(propertyName, values))
        return true;
    if (propertyName == "outReg")
        return parseOutReg(values[0], outRegA, "A");
    return false;
}

bool RkTapeOutHook::trigger()
{
    if (!ready() || redirector()->isCancelled())
        return false;
    TapeRedirector& tape = *redirector();
    if (!tape.isOpen()) {
        tape.openFile();
        syncSeen = false;
    }
    if (tape.isCancelled())
        return false;
    uint8_t value = outRegA ? regA() : regC();
    if (syncSeen)
        tape.writeByte(value);
    // Set after the write test, so the 0xE6 that ends the leader is dropped and later ones are
    // written.
    if (value == rkSyncByte)
        syncSeen = true;
    return returnFromRoutine();
}
