/*
 * Delivers one tape byte to the ROM per trigger, with nextByte() choosing between plain reading,
 * marker skipping and the repeated Lvov type byte; typeByte and typeRepeat carry that repeat from
 * one call to the next.
 */
#include "devices/MsxTapeInHook.h"

#include "core/PropertyParsers.h"
#include "cpu/Cpu8080Compatible.h"
#include "devices/TapeRedirector.h"

bool MsxTapeInHook::setProperty(const std::string& propertyName, const PropertyValueList& values)
{
    if (TapeHook::setProperty(propertyName, values))
        return true;
    if (propertyName == "ignoreHeaders")
        return parseYesNo(values[0], ignoreHeaders);
    if (propertyName == "apogeyFix")
        return parseYesNo(values[0], apogeyFix);
    if (propertyName == "lvovFix")
        return parseYesNo(values[0], lvovFix);
    return false;
}

bool MsxTapeInHook::trigger()
{
    if (!ready() || wavPlaying() || redirector()->isCancelled())
        return false;
    TapeRedirector& tape = *redirector();
    // Sampled before the read, so the last byte of the file still arrives without the error.
    bool noData = !tape.isOpen() || tape.isEof();
    if (apogeyFix && tape.getPos() == apogeySecondMarkerPos)
        tape.findPattern(casBlockMarker, casMarkerSize);
    uint8_t value = nextByte();
    // Cancellation is tested again after the read; A, carry and the port then stay untouched.
    if (tape.isCancelled())
        return false;
    setAWithCarry(value, noData);
    if (lvovFix)
        processor()->ioWrite(lvovFixPort, 0);
    return returnFromRoutine();
}

uint8_t MsxTapeInHook::nextByte()
{
    TapeRedirector& tape = *redirector();
    if (tape.isLvov()) {
        int pos = tape.getPos();
        if (pos == typeBytePos) {
            typeByte = tape.readByte();
            typeRepeat = typeDeliveries;
            return typeByte;
        }
        if (pos == afterTypeByte) {
            // Counted down to the last delivery, then the file goes on.
            if (typeRepeat > 0)
                --typeRepeat;
            // Position 9 set typeRepeat to 10 and made the first delivery; nine calls here count 9
            // down to 1 and repeat the byte, and the next reaches 0 and reads on.
            return typeRepeat > 0 ? typeByte : tape.readByte();
        }
        return tape.readByte();
    }
    if (ignoreHeaders)
        return tape.readByteSkipPattern(casBlockMarker, casMarkerSize);
    return tape.readByte();
}
