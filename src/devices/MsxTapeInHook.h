#pragma once
// Byte input of an MSX-style tape ROM: the byte in A, carry set reports an
// error (no file open, or at its end, before the read).
//
// A Lvov file stores the type byte once after its signature; the ROM reads it
// ten times, so the byte at position 9 is delivered ten times before the one
// after it.
//
// Properties: "ignoreHeaders" steps over block markers met inside the data;
// "apogeyFix" passes the second block marker at file position 24; "lvovFix"
// writes 0 to I/O port 0xD2 after each byte.
#include "devices/TapeHook.h"

class MsxTapeInHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool trigger() override;

private:
    uint8_t nextByte();

    static constexpr int typeBytePos = 9;     // just after the Lvov signature
    static constexpr int afterTypeByte = 10;
    static constexpr int typeDeliveries = 10; // the ROM reads the type this often
    static constexpr int apogeySecondMarkerPos = 24;
    static constexpr int lvovFixPort = 0xD2;

    bool ignoreHeaders = false;
    bool apogeyFix = false;
    bool lvovFix = false;
    int typeRepeat = 0;   // deliveries of the type byte still due
    uint8_t typeByte = 0; // the Lvov type byte being repeated
};
