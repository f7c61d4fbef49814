#pragma once
// The Lvov's per-instruction waits: the 8255s are slow enough that every IN
// and OUT costs the processor one clock more.
#include "cpu/CpuWaits.h"

class LvovCpuWaits : public CpuWaits {
public:
    static constexpr int opcodeOut = 0xD3;
    static constexpr int opcodeIn = 0xDB;

    // The opcode alone decides: no tagged read of it is needed.
    LvovCpuWaits() { tagged = false; }

    int instructionWaits(int tag, int opcode, int clocks) override;
};
