#pragma once
// The RK-86 family monitor's byte output, at the body of the routine: the
// byte in C ("outReg" = "C", the default) or in A ("outReg" = "A").
//
// The monitor sends a leader of zero bytes, the sync byte 0xE6, then the
// block. Everything up to and including the first 0xE6 of a file is dropped,
// so the file begins with the start address: an RK tape file without its
// optional sync byte. The trailer (filler, 0xE6, checksum) is written as sent.
#include "devices/TapeHook.h"

class RkTapeOutHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool trigger() override;

private:
    bool outRegA = false;
    bool syncSeen = false; // the first 0xE6 of the current file has gone out
};
