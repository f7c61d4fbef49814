#pragma once
// A code breakpoint of the debugger: a processor hook that stops the machine
// before the instruction at its address executes. passCount lets the processor
// pass that many times first, which is how resuming from a breakpoint's own
// address executes the instruction under it once.
#include <cstdint>

#include "cpu/CpuHook.h"

class CodeBreakpoint : public CpuHook {
public:
    explicit CodeBreakpoint(uint16_t addr) : CpuHook(addr) {}
    ~CodeBreakpoint() override;

    bool trigger() override;

    int passCount = 0;
};
