#pragma once
// The same bus sharing for the Z80 variant. Its machine cycles are not all
// four clocks long, so most instructions round up to the next multiple of
// four by their clock count, and a few whose cycles split differently get
// their own count: DJNZ (8 -> 12 not taken, 13 -> 20 taken), the 11-clock
// PUSH, RST and conditional RET (-> 16), the 12-clock ED and CB forms (no
// waits), and PUSH IX / PUSH IY (15 -> 20).
#include "cpu/CpuWaits.h"

class VectorZ80CpuWaits : public CpuWaits {
public:
    VectorZ80CpuWaits() { tagged = false; }

    // opcode: the first byte, the second in bits 8-15.
    int instructionWaits(int tag, int opcode, int clocks) override;
};
