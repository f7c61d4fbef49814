#pragma once
// Byte output of a raw byte stream: the byte in C goes to the file as it is.
// It never opens a file: the header hook does.
#include "devices/TapeHook.h"

class RfsTapeOutHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
