#pragma once
// Header output of a ROM that writes a raw byte stream without framing: it
// only opens the output file; nothing is written for the header.
#include "devices/TapeHook.h"

class RfsTapeOutHeaderHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
