#pragma once
// Header (leader) input of an MSX-style tape ROM; carry set reports an error.
//
// The carry is decided before the search: set when no file is open or it is
// at its end. A CAS file is then read up to and including the next block
// marker; a Lvov file at its start has its signature checked, and a wrong one
// closes the file.
#include "devices/TapeHook.h"

class MsxTapeInHeaderHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
