#pragma once
// The RK-86 family monitor's byte input, at the body of the routine. The
// monitor calls it with A = 0xFF to search for the sync byte and then read a
// byte, or with A = 8 to read the next byte; the byte comes back in A.
//
// In an RK tape file the sync byte leads the file (optional, one at most) and
// the checksum (after the data's filler), so the search skips a leading 0xE6
// at the start of the file and, in the middle of a file, everything up to
// and including the next 0xE6.
//
// "suspendAfterResetForMs": for this long after each reset the hook stays
// passive, for a ROM that reads the tape while it starts up.
#include "devices/TapeHook.h"

class RkTapeInHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    std::string getPropertyValue(const std::string& propertyName) override;
    void reset() override;
    bool trigger() override;

private:
    static constexpr uint8_t readNextByte = 8; // A: no sync search

    int suspendAfterResetForMs = 0;
    uint64_t suspendedUntil = 0; // emulated time before which the hook is passive
};
