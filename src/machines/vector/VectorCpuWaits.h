#pragma once
// The Vector's 8080 shares the memory with the raster, which gives it the
// bus once every four clocks: each machine cycle stretches to four clocks,
// so every instruction takes a multiple of four (4 -> 4, 5 -> 8, 7 -> 8,
// 10 -> 12, 11 -> 16, 13 -> 16, 16 -> 20, 17 -> 24, 18 -> 24). Which
// memory the opcode came from plays no part.
#include "cpu/CpuWaits.h"

class VectorCpuWaits : public CpuWaits {
public:
    VectorCpuWaits() { tagged = false; }

    int instructionWaits(int tag, int opcode, int clocks) override;
};
