#pragma once
// The class of a disassembled instruction, as the debugger's step-over needs it:
// a call-like instruction (calls, RST, DJNZ, the repeating block instructions,
// HALT) returns to the address after itself, so step-over runs it to there.

enum InstructionKind {
    IK_PLAIN = 0,
    IK_CALL = 1,
    IK_RETURN = 2,
};
