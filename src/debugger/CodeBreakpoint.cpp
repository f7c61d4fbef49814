#include "debugger/CodeBreakpoint.h"

#include "core/Emulation.h"
#include "cpu/Cpu.h"

CodeBreakpoint::~CodeBreakpoint()
{
    // A breakpoint removed by the user is still attached; one deleted by its
    // processor has been detached first.
    if (cpu) {
        cpu->removeHook(this);
        cpu = nullptr;
    }
}

bool CodeBreakpoint::trigger()
{
    if (passCount > 0) {
        --passCount;
        return false;
    }
    // The instruction is not executed and no clocks pass: PC stays on it.
    theEmulation->setDebugRequest(getCpu());
    return true;
}
