#pragma once
// Byte output of an MSX-style tape ROM: the byte in A ("outReg" = "A", the
// default) or in C ("outReg" = "C"). It never opens a file: the header hook
// does.
//
// A Lvov ROM sends the file type byte ten times after the header; the file
// stores it once, so the nine repetitions after the first are dropped. count
// follows the bytes since the signature and starts over at file position 9,
// just after one.
#include "devices/TapeHook.h"

class MsxTapeOutHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool setProperty(const std::string& propertyName, const PropertyValueList& values) override;
    bool trigger() override;

private:
    static constexpr int afterSignature = 9;  // file position
    static constexpr int typeRepeats = 9;     // dropped after the stored type byte

    bool outRegC = false;
    int count = 0; // bytes output since the last signature
};
