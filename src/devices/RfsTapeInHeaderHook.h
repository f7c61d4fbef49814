#pragma once
// Header input of a raw byte stream: opens the input file and reports
// success (carry clear); there is no header to read.
#include "devices/TapeHook.h"

class RfsTapeInHeaderHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
