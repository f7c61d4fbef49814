#pragma once
// Byte input of a raw byte stream: the next byte in A, carry clear. Past the
// end, or with no file open, it answers 0 without opening anything: only the
// header hook opens the input file.
#include "devices/TapeHook.h"

class RfsTapeInHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
