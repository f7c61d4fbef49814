/*
 * Stands in for the machine's tape input routine, putting the next byte of the redirected file in
 * A and returning from the routine. After a reset it stays inactive until the clock reaches
 * suspendedUntil.
 */
#include "devices/RkTapeInHook.h"

#include <climits>

#include "core/Emulation.h"
#include "core/PropertyParsers.h"
#include "devices/TapeRedirector.h"

bool RkTapeInHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TapeHook::setProperty(propertyName, values))
        return true;
    if (propertyName == "suspendAfterResetForMs")
        return parseIntInRange(values[0], 0, INT_MAX, suspendAfterResetForMs);
    return false;
}

std::string RkTapeInHook::getPropertyValue(const std::string& propertyName)
{
    if (propertyName == "suspendAfterResetForMs")
        return std::to_string(suspendAfterResetForMs);
    return TapeHook::getPropertyValue(propertyName);
}

void RkTapeInHook::reset()
{
    suspendedUntil = 0;
    if (suspendAfterResetForMs != 0 && theEmulation) {
        // The product is formed in 128 bits so that a long delay cannot overflow it; 500 ms at 16
        // MHz gives 8,000,000 ticks.
        unsigned __int128 ticks = static_cast<unsigned __int128>(suspendAfterResetForMs) *
                                  static_cast<uint64_t>(theEmulation->getFrequency()) / 1000;
        suspendedUntil = theEmulation->getCurClock() + static_cast<uint64_t>(ticks);
    }
}

bool RkTapeInHook::trigger()
{
    if (!ready() || wavPlaying() || theEmulation->getCurClock() < suspendedUntil || redirector()->isCancelled())
        return false;
    TapeRedirector& tape = *redirector();
    uint8_t sync = 0;
    // At the start of a file (also before one is open: the peek opens it) a
    // leading sync byte is consumed.
    if (tape.getPos() == 0 && tape.peekByte() == rkSyncByte)
        sync = tape.readByte();
    // Unless A asks for just the next byte, skip to the next sync byte. A file without a leading
    // one is read from its first byte.
    if (regA() != readNextByte && tape.getPos() != 0 && sync != rkSyncByte)
        tape.findPattern(&rkSyncByte, 1);
    uint8_t value = tape.readByte();
    // Cancelled during the read: A is left unchanged.
    if (tape.isCancelled())
        return false;
    setA(value);
    return returnFromRoutine();
}
