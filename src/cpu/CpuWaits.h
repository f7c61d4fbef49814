#pragma once
// A machine's per-instruction wait-state model: after each instruction the
// processor asks it for the extra clocks that the machine's bus arbitration
// (video refresh, slow memory) cost that instruction.
#include "core/EmuObject.h"

class CpuWaits : public EmuObject {
public:
    // tag: the access tag of the opcode fetch; opcode: the opcode byte (for the
    // Z80 the following byte times 256 is added); clocks: the instruction's own
    // clock count. Answers extra processor clocks.
    virtual int instructionWaits(int tag, int opcode, int clocks) = 0;

    // A model that answers by the opcode and clocks alone spares the
    // processor the tagged bus read of each opcode: the processor then hands
    // it the opcode bytes from plain memory where it can, and a tag of 0.
    bool readsTag() const { return tagged; }

protected:
    bool tagged = true;
};
