#pragma once
// Header (leader) output of an MSX-style tape ROM: A = 0 for a short header,
// anything else for a long one.
//
// A CAS file gets zero bytes up to the next multiple of 8 and the block
// marker. A Lvov file gets its signature for a long header: at the start of
// the file in that file, later in the next file of the chain (game.lvt,
// game.lv0, ...); a short header writes nothing.
#include "devices/TapeHook.h"

class MsxTapeOutHeaderHook : public TapeHook {
public:
    using TapeHook::TapeHook;

    bool trigger() override;
};
